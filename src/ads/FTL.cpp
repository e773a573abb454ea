/*
 * Start branches on the class-wide FL: the first appearance schedules showAd and then HideLoading
 * by name, a later one hides the panel at once.
 */
#include "ads/FTL.h"

#include "ads/AdController.h"
#include "platform/core/GameObject.h"

namespace rb {

void FTL::Start() {
    if (FL) {
        HideLoading();
        return;
    }
    Invoke("showAd", kAdDelay);
    Invoke("HideLoading", kHideDelay);
    FL = true;
}

void FTL::showAd() {
    if (AdController* ads = AdController::Instance.get()) ads->ShowAppOpenAd();
}

void FTL::HideLoading() {
    if (LoadingBar) LoadingBar->SetActive(false);
}

} // namespace rb
