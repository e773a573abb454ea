#pragma once
// A whole application with its ad networks answering from a script, for the ad controller's
// tests: frames at 1/60 s, the log read since the last look, the screen and both clients at hand.
#include <memory>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "app/App.h"
#include "host/sdk/AdSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace rb::test {

class AdRig {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    AdRig();
    ~AdRig();

    App& app() { return *app_; }
    ads::AdSystem& system() { return app_->ads(); }
    // How the ads SDK answers (by format, or by unit id) and how the second network does (by
    // placement).
    ads::ScriptedAdSource& source() { return *system().scriptedAds(); }
    ads::ScriptedAdSource& secondSource() { return *system().scriptedSecond(); }
    ads::AdScreen& screen() { return system().screen(); }

    // A controller on an object of the loaded scene, with distinct unit ids per placement.
    AdController* AddController(const std::string& objectName = "Ads");
    // Adds a controller and runs frames until its start-up has loaded everything.
    AdController* Started();

    void Frame() { app_->runtime().Frame(kDt); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void RunFor(float seconds);

    // Log texts written since the previous call.
    std::vector<std::string> Log();
    // Whether the card on screen is from that network and unit ("" when none).
    std::string Showing() const;

private:
    std::unique_ptr<App> app_;
    std::size_t seen_ = 0;
};

} // namespace rb::test
