#pragma once
// Application services on a desktop: web and store addresses go to the desktop's opener
// (xdg-open), a quit request ends the play loop, and the platform reads "Linux".
//
// Only http, https and store addresses ("market:", "itms-apps:") are opened; anything else is
// refused with a log line. The opener runs as its own process with the address as its one
// argument, through fork and execvp: no shell ever sees the address, so no character in it can
// run a command. The opener is detached (double fork), so the game neither waits for it nor
// leaves a zombie behind.
#include <string>
#include <string_view>

#include "platform/sdk/Application.h"

namespace rb {

class DesktopApplication : public IApplicationServices {
public:
    // `opener`: the program to run (looked up on PATH), "xdg-open" on a desktop, a stub in tests.
    explicit DesktopApplication(std::string opener = "xdg-open") : opener_(std::move(opener)) {}

    void OpenURL(std::string_view url) override;
    void Quit() override { quit_ = true; }
    std::string platform() const override;

    bool quitRequested() const { return quit_; }
    // Addresses handed to the opener, and ones refused.
    int launches() const { return launches_; }
    int refusals() const { return refusals_; }

    // http(s)://host..., market:..., itms-apps:...; no spaces or control characters.
    static bool IsAllowedUrl(std::string_view url);

private:
    std::string opener_;
    bool quit_ = false;
    int launches_ = 0;
    int refusals_ = 0;
};

} // namespace rb
