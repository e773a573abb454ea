/*
 * Keeps the list of banner views and carries the full-screen card from Present to Close. Tick
 * shortens the countdown and reports the quartiles, then its end; after that the card waits for
 * Close. Finish goes the same way in one call, so its reports keep that order.
 */
#include "host/sdk/AdScreen.h"

#include <algorithm>

namespace rb::ads {

void AdScreen::AddBanner(std::shared_ptr<BannerState> banner) {
    banners_.push_back(std::move(banner));
}

const std::vector<std::shared_ptr<BannerState>>& AdScreen::banners() {
    std::erase_if(banners_, [](const std::shared_ptr<BannerState>& b) {
        std::lock_guard lock(b->mutex);
        return b->destroyed;
    });
    return banners_;
}

std::shared_ptr<BannerState> AdScreen::BannerAt(AdPosition position) {
    std::shared_ptr<BannerState> found;
    for (const auto& b : banners())
        if (b->position == position) found = b;
    return found;
}

void AdScreen::Present(AdCard card) {
    card.remaining = std::max(0.0, card.creative.durationSeconds);
    card.quartilesPassed = 0;
    card.countdownEnded = false;
    card_ = std::move(card);
}

void AdScreen::PassQuartiles(double played) {
    const double duration = card_->creative.durationSeconds;
    // For 8 s the marks lie at 2, 4 and 6 s, so one step from 1 s to 5 s reports 1 and 2. A
    // duration of 0 passes all three at once.
    while (card_ && card_->quartilesPassed < 3 &&
           (duration <= 0 || played >= duration * (card_->quartilesPassed + 1) / 4.0)) {
        const int q = ++card_->quartilesPassed;
        if (card_->onQuartile) card_->onQuartile(q);
    }
}

void AdScreen::EndCountdown() {
    PassQuartiles(card_->creative.durationSeconds);
    card_->remaining = 0;
    card_->countdownEnded = true;
    if (card_->onCountdownEnd) card_->onCountdownEnd();
}

void AdScreen::Tick(double unscaledDt) {
    if (!card_ || card_->countdownEnded) return;
    card_->remaining = std::max(0.0, card_->remaining - unscaledDt);
    PassQuartiles(card_->creative.durationSeconds - card_->remaining);
    if (card_->remaining <= 0) EndCountdown();
}

void AdScreen::Finish() {
    if (!card_) return;
    if (!card_->countdownEnded) EndCountdown();
    Close();
}

void AdScreen::Close() {
    if (!card_) return;
    // Moved out first: busy() is already false when onClosed runs.
    AdCard closed = std::move(*card_);
    card_.reset();
    if (closed.onClosed) closed.onClosed(closed.countdownEnded);
}

void AdScreen::Click() {
    if (card_ && card_->onClick) card_->onClick();
}

std::optional<std::string> AdScreen::TakeShowFailure() {
    std::optional<std::string> f = std::move(failNextShow_);
    // Moving from an optional leaves it engaged; without the reset the next show would fail as
    // well.
    failNextShow_.reset();
    return f;
}

} // namespace rb::ads
