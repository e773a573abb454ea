#pragma once
// What the ad networks put on the screen: their banner views and at most one full-screen card.
// Hosts draw it and route pointer input to it (desktop), the scenario runner reads and steers it
// (`sdk showing`, `sdk banners`, `sdk finish`, `sdk close`). Main thread only, except a banner's
// state, which the network's worker also writes under the banner's own lock.
//
// A card counts down its creative's duration in unscaled time (ads play on while the game is
// paused). Its quartiles and the end of the countdown are reported as they pass; it stays on
// screen until it is closed, and a close after the countdown ended counts as finished.
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/sdk/AdSource.h"

namespace rb::ads {

struct BannerState {
    mutable std::mutex mutex;
    std::string network, unit;
    AdSize size;
    AdPosition position = AdPosition::Top;
    bool requested = false, loaded = false, hidden = false, destroyed = false, impressed = false;
    AdCreative creative;
    // Main thread: a click on the displayed banner.
    std::function<void()> onClick;

    // Loaded, not hidden, not destroyed: on screen.
    bool displayed() const {
        std::lock_guard lock(mutex);
        return loaded && !hidden && !destroyed;
    }
};

struct AdCard {
    std::string network; // "ads" or "second"
    AdFormat format = AdFormat::Interstitial;
    std::string unit;
    AdCreative creative;
    double remaining = 0;    // seconds of countdown left
    int quartilesPassed = 0; // 0..3
    bool countdownEnded = false;
    // Main thread. quartile: 1, 2, 3; then the end of the countdown; then the close (finished:
    // the countdown had ended); a click on the card.
    std::function<void(int quartile)> onQuartile;
    std::function<void()> onCountdownEnd;
    std::function<void(bool finished)> onClosed;
    std::function<void()> onClick;
};

class AdScreen {
public:
    void AddBanner(std::shared_ptr<BannerState> banner);
    // Every banner view not yet destroyed, oldest first (valid until the next call).
    const std::vector<std::shared_ptr<BannerState>>& banners();
    // The newest live view at `position`, or null.
    std::shared_ptr<BannerState> BannerAt(AdPosition position);

    bool busy() const { return card_.has_value(); }
    const AdCard* card() const { return card_ ? &*card_ : nullptr; }
    void Present(AdCard card);
    void Tick(double unscaledDt);
    // Plays the card to its end (the rest of its quartiles, the end of the countdown), then closes.
    void Finish();
    // Closes the card as it stands.
    void Close();
    void Click();

    // `sdk failshow`: the next show request of either network fails with this message.
    void FailNextShow(std::string message) { failNextShow_ = std::move(message); }
    std::optional<std::string> TakeShowFailure();

private:
    void PassQuartiles(double played);
    void EndCountdown();

    std::vector<std::shared_ptr<BannerState>> banners_;
    std::optional<AdCard> card_;
    std::optional<std::string> failNextShow_;
};

} // namespace rb::ads
