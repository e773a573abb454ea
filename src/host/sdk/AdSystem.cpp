/*
 * Owns the screen, both clients and any scripted sources, and publishes the clients through Sdks
 * for as long as it lives. Each FrameStart hands due loads to the workers and then advances the
 * card.
 */
#include "host/sdk/AdSystem.h"

#include "platform/core/MainThread.h"
#include "platform/core/Time.h"
#include "platform/sdk/Sdks.h"

namespace rb::ads {

AdSystem::AdSystem(IAdSource* adsSource, IAdSource* secondSource, bool synchronous)
    : synchronous_(synchronous) {
    // Made before the clients, which keep references to their sources.
    if (!adsSource) scriptedAds_ = std::make_unique<ScriptedAdSource>();
    if (!secondSource) scriptedSecond_ = std::make_unique<ScriptedAdSource>();
    ads_ = std::make_unique<AdsSdkClient>(adsSource ? *adsSource : *scriptedAds_, screen_);
    second_ = std::make_unique<SecondNetworkClient>(secondSource ? *secondSource : *scriptedSecond_, screen_);
    Sdks::ads = ads_.get();
    Sdks::second = second_.get();
    Sdks::consent = &consent_;
}

AdSystem::~AdSystem() {
    // The card's reports and the networks' posts name the clients: drop them before the clients go.
    WaitIdle();
    // Cleared only if still ours, so a system installed later keeps its place.
    if (Sdks::ads == ads_.get()) Sdks::ads = nullptr;
    if (Sdks::second == second_.get()) Sdks::second = nullptr;
    if (Sdks::consent == &consent_) Sdks::consent = nullptr;
    ads_.reset();
    second_.reset();
    MainThread::Clear();
}

void AdSystem::WaitIdle() {
    ads_->network().WaitIdle();
    second_->network().WaitIdle();
}

void AdSystem::SetLatency(double seconds) {
    ads_->network().SetLatency(seconds);
    second_->network().SetLatency(seconds);
}

void AdSystem::FrameStart() {
    if (synchronous_) WaitIdle();
    ads_->network().Tick(Time::unscaledTime);
    second_->network().Tick(Time::unscaledTime);
    // Unscaled, because the card itself holds the game time: a scaled countdown would stand still.
    screen_.Tick(Time::unscaledDeltaTime);
    // Lets the loads and reports just handed over finish within this frame.
    if (synchronous_) WaitIdle();
}

} // namespace rb::ads
