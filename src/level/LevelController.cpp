#include "level/LevelController.h"

// Sections:
//   1. scene start and opening the level
//   2. the end sequences (completion, failure)
//   3. pause, gear display, fire, cross-promotion
//   4. leaving the level (restart, reset, home, next)
//   5. rewards bought with videos (revive, skip, double reward)

#include <charconv>
#include <string>

#include "ads/AdController.h"
#include "level/LevelHelpers.h"
#include "level/Timer1.h"
#include "level/checkpointEnter.h"
#include "platform/audio/AudioListener.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Application.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"
#include "state/Progress.h"

namespace rb {
namespace {

// Scene references are scene data; a missing one skips its step instead of stopping the level.
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

AdController* Ads() {
    return AdController::Instance.get();
}

BikeControl* ControlOf(const Ref<GameObject>& vehicle) {
    return vehicle ? vehicle->GetComponent<BikeControl>() : nullptr;
}

Timer1* CountdownOf(const Ref<GameObject>& vehicle) {
    return vehicle ? vehicle->GetComponent<Timer1>() : nullptr;
}

// The decimal integer a label shows; 0 when it shows none.
int64_t ReadAmount(const Ref<Text>& label) {
    if (!label) return 0;
    const std::string& s = label->text;
    int64_t v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} ? v : 0;
}

} // namespace

std::string LevelController::Event(std::string_view what) const {
    return std::string(rules_.eventPrefix) + std::string(what) + std::to_string(level);
}

Rigidbody* LevelController::VehicleBody() const {
    return NewTarget ? BodyOf(*NewTarget) : nullptr;
}

void LevelController::ReloadScene() const {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

// ---------------------------------------------------------------------------------------------
// 1. Scene start and opening the level

void LevelController::Start() {
    ClaimInstance();
    if (!PrefStore::HasKey(keys::Rated)) PrefStore::SetInt(keys::Rated, 0);
    Time::timeScale = 1.0f;
    Ended = false;
    checkpointEnter::checkpointTriger = false;
    if (AdController* ads = Ads()) {
        ads->HideRectBannerAd();
        ads->ShowBannerAd();
        ads->ShowBannerTopLeftAd();
    }
    level = PrefStore::GetInt(rules_.levelKey);
    // A scene without courses has nothing to index (fixtures); otherwise the stored level must
    // name one of them.
    if (!levelGameobj.empty())
        level = StoredIndexInRange(rules_.levelKey, level, levelGameobj.size(), "levelGameobj");
    if (leverNum) leverNum->text = "Level : " + std::to_string(static_cast<int64_t>(level) + 1);
    OpenLevel();
    if (RACam) RACam->Switch = 0;
    once = false;
    Analytics::LogEvent(Event("LevelStarted_"));
}

void LevelController::OpenLevel() {
    // The level has been checked against levelGameobj; a scene whose other list is shorter opens
    // the course without that entry and says so.
    const auto at = [this](const std::vector<Ref<GameObject>>& list, const char* what) -> GameObject* {
        if (level >= 0 && static_cast<std::size_t>(level) < list.size())
            return list[static_cast<std::size_t>(level)].get();
        if (!list.empty())
            Debug::LogError("level " + std::to_string(level) + " has no entry in " + what + " (" +
                            std::to_string(list.size()) + " entries)");
        return nullptr;
    };
    if (GameObject* checkpoints = at(checkpointsObj, "checkpointsObj")) checkpoints->SetActive(true);
    if (GameObject* course = at(levelGameobj, "levelGameobj")) course->SetActive(true);
    if (rules_.water)
        Debug::Log("in open level");
    else
        Show(panelGamePlay, true);
    if (PrefStore::GetInt(keys::sound) == 0) AudioListener::volume = 0.0f;
    NewTarget = GameObject::FindWithTag("Player");
    PlaceAtStartPoint();
    if (Rigidbody* body = VehicleBody()) body->isKinematic = false;
    if (rules_.water) {
        if (Timer1* countdown = CountdownOf(NewTarget)) countdown->SetEnabled(true);
        Show(panelGamePlay, true);
        Show(mancamera, true);
    }
}

void LevelController::EndAnim() {
    Show(panelGamePlay, true);
    Show(mancamera, true);
    if (Rigidbody* body = VehicleBody()) body->isKinematic = false;
    if (rules_.water)
        if (Timer1* countdown = CountdownOf(NewTarget)) countdown->SetEnabled(true);
}

// ---------------------------------------------------------------------------------------------
// 2. End sequences. `once` is shared by both and cleared only at scene start: one end-of-level
// interstitial per level load, so a result after a revive shows none.

void LevelController::GameCompleat() {
    // A wreck rolling into the finish after the level was lost wins nothing.
    if (!Decide(Outcome::Completed)) return;
    StartRoutine(GameCompleteDelay());
}

Routine LevelController::GameCompleteDelay() {
    Show(panelGamePlay, false);
    co_await Wait(1.0f);
    Show(WaitForAd, true);
    co_await Wait(0.5f);
    if (!once) {
        once = true;
        if (AdController* ads = Ads()) ads->ShowInterstitialAd();
    }
    Show(WaitForAd, false);
    co_await Wait(0.5f);
    Timer1* countdown = CountdownOf(NewTarget);
    if (rules_.water) Show(NewTarget, false);
    Show(panelGameCompleat, true);
    if (rules_.water && countdown) {
        countdown->SetEnabled(false);
        // The stopped clock would show through the result panel, under its title.
        countdown->SetDisplayShown(false);
    }

    if (rules_.lastLevelUnlocks || level < rules_.levels - 1) RaiseUnlock(rules_.unlockKey, level);
    const int32_t amount = SaturatingAdd(0, 50 * static_cast<int64_t>(level) + 50);
    if (lvlCoin) lvlCoin->text = std::to_string(amount);
    // The amount paid is the one the label shows, read back from its text.
    const int64_t shown = lvlCoin ? ReadAmount(lvlCoin) : amount;
    PrefStore::SetInt(keys::coins, SaturatingAdd(PrefStore::GetInt(keys::coins), shown));
    if (totalCoin) totalCoin->text = std::to_string(PrefStore::GetInt(keys::coins));
    if (AdController* ads = Ads()) {
        ads->HideBannerAd();
        ads->ShowRectBannerAd();
    }
    Analytics::LogEvent(Event("LevelComplete_"));
}

void LevelController::SayWhyFailed(std::string_view why) {
    if (!failWhy_.empty() || outcome_ == Outcome::Completed) return;
    failWhy_ = why;
    if (failReason) failReason->text = failWhy_;
}

void LevelController::Gamefail() {
    // Nor does a hazard or the countdown take a finished level away.
    if (!Decide(Outcome::Failed)) return;
    StartRoutine(rules_.water ? Delayfail() : GameFailDelay());
}

Routine LevelController::GameFailDelay() {
    return FailSequence();
}

Routine LevelController::Delayfail() {
    return FailSequence();
}

Routine LevelController::FailSequence() {
    co_await Wait(1.0f);
    Show(panelGamePlay, false);
    Show(WaitForAd, true);
    if (Rigidbody* body = VehicleBody()) body->constraints = RigidbodyConstraints::FreezeAll;
    if (BikeControl* control = ControlOf(NewTarget)) control->SetEnabled(false);
    co_await Wait(1.0f);
    if (!once) {
        once = true;
        if (AdController* ads = Ads()) ads->ShowInterstitialAd();
    }
    Show(WaitForAd, false);
    co_await Wait(0.3f);
    // Water puts the banners right before it shows the panel, Sky after.
    if (!rules_.water) Show(panelGamefail, true);
    if (AdController* ads = Ads()) {
        ads->HideBannerAd();
        ads->ShowRectBannerAd();
    }
    if (rules_.water) Show(panelGamefail, true);
    Analytics::LogEvent(Event("LevelFailed_"));
}

// ---------------------------------------------------------------------------------------------
// 3. Pause, gear display, fire, cross-promotion

void LevelController::ClickPause() {
    Show(panelGamePaus, true);
    Show(panelGamePlay, false);
    Show(NewTarget, false);
    if (AdController* ads = Ads()) {
        if (rules_.water) {
            ads->ShowInterstitialAd();
            ads->HideBannerAd();
            ads->ShowRectBannerAd();
        } else {
            ads->HideBannerAd();
            ads->ShowRectBannerAd();
            ads->ShowInterstitialAd();
        }
    }
    Time::timeScale = 0.0f;
}

void LevelController::clickResume() {
    Time::timeScale = 1.0f;
    if (AdController* ads = Ads()) {
        ads->HideRectBannerAd();
        ads->ShowBannerAd();
    }
    Show(panelGamePaus, false);
    Show(panelGamePlay, true);
    Show(NewTarget, true);
}

void LevelController::gareChange() {
    const bool reverse = Gear && Gear->value() == 1.0f;
    Show(ReversLght, reverse);
    Show(gare2, reverse);
    Show(gare1, !reverse);
}

void LevelController::ShowFire() {
    for (const auto& fire : fireSystem)
        Show(fire, true);
}

void LevelController::CrossPromoAD1() {
    Application::OpenURL(crossPromoUrl1);
}
void LevelController::CrossPromoAD2() {
    Application::OpenURL(crossPromoUrl2);
}
void LevelController::CrossPromoAD3() {
    Application::OpenURL(crossPromoUrl3);
}

// ---------------------------------------------------------------------------------------------
// 4. Leaving the level. Each sets the time scale to 1 first, so that it works from the pause
// menu too; the scene load at the end ends this controller and its sequences.

void LevelController::clickRestare() {
    Time::timeScale = 1.0f;
    Show(loadongPanel, true);
    StartRoutine(kii2());
}

Routine LevelController::kii2() {
    co_await Wait(5.0f);
    ReloadScene();
}

void LevelController::clickReset() {
    Time::timeScale = 1.0f;
    ReloadScene();
}

void LevelController::clickHome() {
    Time::timeScale = 1.0f;
    Show(loadongPanel, true);
    StartRoutine(kii3());
}

Routine LevelController::kii3() {
    co_await Wait(rules_.homeWait);
    if (rules_.homeInterstitial) {
        if (AdController* ads = Ads()) ads->ShowInterstitialAd();
        co_await Wait(rules_.homeWaitAfterAd);
    }
    SceneManager::LoadScene(0);
}

void LevelController::clickNext() {
    // After the last level of the ladder comes level 0.
    PrefStore::SetInt(rules_.levelKey, level > rules_.levels - 2 ? 0 : level + 1);
    Time::timeScale = 1.0f;
    Show(loadongPanel, true);
    *rules_.isBackHome = true;
    StartRoutine(kii());
}

Routine LevelController::kii() {
    co_await Wait(3.0f);
    SceneManager::LoadScene(0);
}

// ---------------------------------------------------------------------------------------------
// 5. Rewards. The request operations only ask for a video; the reward dispatch calls the
// granting ones on `instance` when a video was watched to the end.

void LevelController::ReviveButton() {
    *rules_.isRevive = true;
    if (AdController* ads = Ads()) ads->ShowRewardedAd(rules_.reviveReward);
}

void LevelController::skipLevel() {
    if (AdController* ads = Ads()) ads->ShowRewardedAd(rules_.skipReward);
}

void LevelController::doubleTheReward() {
    if (rules_.isdoublereward) *rules_.isdoublereward = true;
    if (AdController* ads = Ads()) ads->ShowRewardedAd(rules_.doubleReward);
}

void LevelController::GiveReviveReward() {
    Revive();
}

void LevelController::Revive() {
    // A grant arriving after the level was finished has no failure to undo.
    if (outcome_ == Outcome::Completed) return;
    if (!rules_.water) {
        // Sky: no checkpoint passed in this level load means a restart from the beginning.
        if (!checkpointEnter::checkpointTriger) {
            clickRestare();
            return;
        }
        chechpoints();
        Show(panelGamefail, false);
        Show(panelGamePlay, true);
        if (Rigidbody* body = VehicleBody()) {
            body->isKinematic = false;
            body->drag = 0.0f;
        }
        if (BikeControl* control = ControlOf(NewTarget)) control->SetEnabled(true);
    } else {
        Show(NewTarget, false);
        chechpoints();
        Show(panelGamefail, false);
        Show(panelGamePlay, true);
        if (Rigidbody* body = VehicleBody()) body->drag = 0.0f;
        if (BikeControl* control = ControlOf(NewTarget)) control->SetEnabled(true);
        if (Timer1* countdown = CountdownOf(NewTarget)) countdown->SetEnabled(true);
        if (Timer1::instance) Timer1::instance->Reset_Timer();
    }
    // The freeze of the failure, the dead end or the time-out is ours to end: the bike
    // controller leaves the body's constraints alone, so that a freeze holds while it runs.
    if (Rigidbody* body = VehicleBody()) body->constraints = RigidbodyConstraints::None;
    // A blast throws the rider off without stopping the controller, so enabling it again did not
    // put him back in the seat: without this the revived bike could not be ridden.
    if (NewTarget)
        if (auto* anim = NewTarget->GetComponent<BikeAnimation>()) anim->RestoreRider();
    outcome_ = Outcome::Open;
    failWhy_.clear();
    if (failReason) failReason->text.clear();
    if (AdController* ads = Ads()) {
        ads->HideRectBannerAd();
        ads->ShowBannerAd();
    }
}

void LevelController::chechpoints() {
    GameObject* target = checkpointPos.get();
    if (rules_.water) {
        Show(NewTarget, true);
        if (Rigidbody* body = VehicleBody()) body->isKinematic = false;
        target = checkpointEnter::checkpointTriger ? checkpointPos.get() : StartPoint();
    }
    if (NewTarget && target) PlaceAtRest(*NewTarget, target->transform());
    if (RACam) {
        RACam->SetEnabled(true);
        RACam->Switch = 0;
    }
    Time::timeScale = 1.0f;
}

void LevelController::GiveskipLevelReward() {
    RaiseUnlock(rules_.unlockKey, level);
    // The last level has no next one in the scene; like Next, it is followed by level 0.
    PrefStore::SetInt(rules_.levelKey, level >= rules_.levels - 1 ? 0 : level + 1);
    ReloadScene();
}

void LevelController::GivedoubleReward() {
    const int64_t bonus = 100 * static_cast<int64_t>(level) + 100;
    PrefStore::SetInt(keys::coins, SaturatingAdd(PrefStore::GetInt(keys::coins), bonus));
    Show(singleRewardObj, false);
    Show(doubleRewardObj, true);
    // The result panel counts the bonus in: left as the completion wrote them, its figures read
    // as if the video had paid nothing while the balance had grown.
    if (lvlCoin) lvlCoin->text = std::to_string(SaturatingAdd(0, ReadAmount(lvlCoin) + bonus));
    if (totalCoin) totalCoin->text = std::to_string(PrefStore::GetInt(keys::coins));
}

void LevelController::OK_noadsavailable() {
    Show(NoadsAvailable, false);
}

void LevelController::NoVideoAvailable() {
    Show(NoadsAvailable, true);
}

} // namespace rb
