#pragma once
// Application services for headless runs and tests: nothing leaves the process; opened addresses
// and quit requests are recorded for the scenario runner and tests to read.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/sdk/Application.h"

namespace rb {

class HeadlessApplication : public IApplicationServices {
public:
    explicit HeadlessApplication(std::string platformName = "Headless")
        : platform_(std::move(platformName)) {}

    void OpenURL(std::string_view url) override;
    void Quit() override;
    std::string platform() const override;

    // Every address opened, in order.
    const std::vector<std::string>& openedUrls() const { return urls_; }
    int quitRequests() const { return quits_; }
    bool quitRequested() const { return quits_ > 0; }
    void Clear() {
        urls_.clear();
        quits_ = 0;
    }

private:
    std::string platform_;
    std::vector<std::string> urls_;
    int quits_ = 0;
};

} // namespace rb
