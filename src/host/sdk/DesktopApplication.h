#pragma once
// Application services on a desktop: web and store addresses go to the desktop's opener
// (xdg-open), a quit request ends the play loop, and the platform reads "Linux".
//
// Only http, https and store addresses ("market:", "itms-apps:") are opened; anything else is
// refused with a log line. The opener runs as its own process with the address as its one
// argument, through fork and execvp: no shell ever sees the address, so no character in it can
// run a command. The game never waits for it: Poll, called once a frame, reaps openers that have
// ended, and one that could not run or failed (not installed, no handler for the address) is an
// error line and a notice for the player, "Could not open <address>", through the notice sink
// (the window shows it). Openers still running when the game ends are left to finish on their own.
#include <functional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "platform/sdk/Application.h"

namespace rb {

class DesktopApplication : public IApplicationServices {
public:
    // `opener`: the program to run (looked up on PATH), "xdg-open" on a desktop, a stub in tests.
    explicit DesktopApplication(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    ~DesktopApplication() override = default;
    DesktopApplication(const DesktopApplication&) = delete;
    DesktopApplication& operator=(const DesktopApplication&) = delete;

    void OpenURL(std::string_view url) override;
    void Quit() override { quit_ = true; }
    std::string platform() const override;

    bool quitRequested() const { return quit_; }
    // Addresses handed to the opener, and ones refused.
    int launches() const { return launches_; }
    int refusals() const { return refusals_; }
    // Openers that could not run or exited with a failure, as Poll found them.
    int failures() const { return failures_; }

    // Where the player's notices go (the window's notice line); none: only the log.
    void SetNoticeSink(std::function<void(const std::string&)> sink) { notice_ = std::move(sink); }
    // Reaps openers that have ended, without waiting; reports each one that failed. Once a frame.
    void Poll();
    // Openers started and not yet seen to end.
    std::size_t running() const { return running_.size(); }

    // http(s)://host..., market:..., itms-apps:...; no spaces or control characters.
    static bool IsAllowedUrl(std::string_view url);

private:
    std::string opener_;
    bool quit_ = false;
    int launches_ = 0;
    int refusals_ = 0;
    int failures_ = 0;
    struct Running {
        pid_t pid;
        std::string url;
    };
    std::vector<Running> running_;
    std::function<void(const std::string&)> notice_;

    void Failed(const std::string& url, const std::string& why);
};

} // namespace rb
