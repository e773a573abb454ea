#pragma once
// An ad controller for tests: records every call as its name, "ShowRewardedAd(3)" with its code.
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "ads/AdController.h"

namespace rb::test {

// Records every call as its name, "ShowRewardedAd(3)" with its code.
class RecordingAds : public AdController {
public:
    std::vector<std::string> calls;
    // Called with each call's name as it is made (to look at the scene at that moment).
    std::function<void(const std::string&)> onCall;

    // Starts no network: tests put it in Instance themselves.
    void Awake() override {}
    void HideRectBannerAd() override { Note("HideRectBannerAd"); }
    void ShowBannerAd() override { Note("ShowBannerAd"); }
    void ShowBannerTopLeftAd() override { Note("ShowBannerTopLeftAd"); }
    void HideBannerAd() override { Note("HideBannerAd"); }
    void ShowRectBannerAd() override { Note("ShowRectBannerAd"); }
    void ShowInterstitialAd() override { Note("ShowInterstitialAd"); }
    void ShowRewardedAd(int type) override { Note("ShowRewardedAd(" + std::to_string(type) + ")"); }

    int Count(const std::string& call) const;
    // The calls made since `from` (an earlier calls.size()).
    std::vector<std::string> Since(std::size_t from) const;

private:
    void Note(const std::string& call) {
        calls.push_back(call);
        if (onCall) onCall(call);
    }
};

} // namespace rb::test
