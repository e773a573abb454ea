/*
 * Builds an App on an in-memory store, resets the run values before and after it, and steps it in
 * fixed frames while tests read new log lines and the card on screen. Log remembers its position
 * between calls, so the constructor and Started call it just to discard the output of starting up.
 */
#include "support/AdRig.h"

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/store/MemoryPrefBackend.h"
#include "state/RunValues.h"

namespace rb::test {

AdRig::AdRig() {
    ResetRunValues();
    Debug::SetEcho(false);
    AppOptions options;
    options.memoryStore = true;
    options.memoryData = std::make_shared<MemoryPrefData>();
    app_ = std::make_unique<App>(options);
    Log();
}

AdRig::~AdRig() {
    // The app goes first, so run values changed during its teardown are reset too.
    app_.reset();
    ResetRunValues();
    Time::timeScale = 1.0f;
}

AdController* AdRig::AddController(const std::string& objectName) {
    GameObject* o = app_->runtime().activeScene().CreateObject(objectName);
    auto* c = o->AddComponent<AdController>();
    // Set before Awake would be too late for a component added at run time; the ids are only
    // read by requests, which start a frame later.
    c->TopBannerID = "top";
    c->TopLeftBannerID = "topLeft";
    c->RectBannerID = "rect";
    c->InterstitialID = "inter1";
    c->InterstitialIDRes = "inter2";
    c->RewardedID = "rewarded";
    c->AppOpenID = "appopen";
    return c;
}

AdController* AdRig::Started() {
    AdController* c = AddController();
    Frames(3);
    Log();
    return c;
}

void AdRig::RunFor(float seconds) {
    // The margin absorbs float rounding: 0.05 s runs frames at t = 0, 0.0167 and 0.0333, and a sum
    // just under 0.05 does not add a fourth.
    for (float t = 0; t < seconds - 1e-4f; t += kDt)
        Frame();
}

std::vector<std::string> AdRig::Log() {
    const auto& lines = Debug::Lines();
    // Positions count dropped lines too: with seen_ at 10 and 4 dropped, reading resumes at index
    // 6; with 12 dropped, at 0.
    const std::size_t at = Debug::Dropped() + lines.size();
    std::vector<std::string> out;
    for (std::size_t i = seen_ > Debug::Dropped() ? seen_ - Debug::Dropped() : 0; i < lines.size(); ++i)
        out.push_back(lines[i].text);
    seen_ = at;
    return out;
}

std::string AdRig::Showing() const {
    const ads::AdCard* card = app_->ads().screen().card();
    return card ? card->network + ":" + card->unit : "";
}

} // namespace rb::test
