#pragma once
// Every ad piece of one application run, wired together: the screen, the two networks' clients
// with their sources, the consent SDK, installed where the game finds them (Sdks), and the frame
// hook that moves them along: loads held back by a latency, the card's countdown in unscaled
// time.
//
// Synchronous mode (scenario runner, tests): at the start of every frame the hook waits until both
// workers have nothing left, so whatever a worker raised in answer to the previous frame reaches
// the main thread in this one, every run alike. The window plays asynchronous: a slow server
// never holds a frame back.
#include <memory>

#include "host/sdk/AdScreen.h"
#include "host/sdk/AdsSdkClient.h"
#include "host/sdk/LocalConsent.h"
#include "host/sdk/ScriptedAdSource.h"
#include "host/sdk/SecondNetworkClient.h"
#include "platform/core/Runtime.h"

namespace rb::ads {

class AdSystem final : public EngineSystem {
public:
    // Sources are not owned (they must outlive the system); null: a scripted source of its own
    // for that network, which fills everything until told otherwise.
    AdSystem(IAdSource* adsSource, IAdSource* secondSource, bool synchronous);
    ~AdSystem() override;

    void FrameStart() override;
    // A full-screen card covers the game: its clock stands still until the card is closed.
    bool HoldsGameTime() const override { return screen_.busy(); }

    AdScreen& screen() { return screen_; }
    AdsSdkClient& ads() { return *ads_; }
    SecondNetworkClient& second() { return *second_; }
    LocalConsent& consent() { return consent_; }
    // The scripted sources of its own, one per network (null where a source was given).
    ScriptedAdSource* scriptedAds() { return scriptedAds_.get(); }
    ScriptedAdSource* scriptedSecond() { return scriptedSecond_.get(); }
    // Both workers idle.
    void WaitIdle();
    void SetLatency(double seconds);

private:
    bool synchronous_;
    AdScreen screen_;
    std::unique_ptr<ScriptedAdSource> scriptedAds_, scriptedSecond_;
    LocalConsent consent_;
    std::unique_ptr<AdsSdkClient> ads_;
    std::unique_ptr<SecondNetworkClient> second_;
};

} // namespace rb::ads
