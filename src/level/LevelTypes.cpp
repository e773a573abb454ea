/*
 * Enters the level components into a type registry, so that code holding only a string can reach
 * their fields and operations. Each chain ties a quoted name to a member pointer; CallByName later
 * takes a component's type, looks the operation up by that text and calls it. Base types are
 * entered before the types that name them as their base. The last step hands over reset functions
 * for class-wide values, which belong to no single component.
 */
#include "level/CarManager.h"
#include "level/CountdownBeeps.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "level/LevelComplete.h"
#include "level/LevelController.h"
#include "level/Timer.h"
#include "level/Timer1.h"
#include "level/TimerSet.h"
#include "level/b.h"
#include "level/checkpointEnter.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeCamera.h"
#include "platform/core/Reflect.h"
#include "ride/InputControls.h"
#include "state/RunValues.h"

namespace rb {

// The compiler checks the member pointers but not the quoted names. Renaming a member in C++
// breaks the build here, while changing only its string compiles and shows up at run time, for
// example as the "has no operation" line of CallByName. Keep odd spellings such as "loadongPanel"
// and "chechpoints" unless everything that uses the string changes too.
void RegisterLevelTypes(TypeRegistry& r) {
    using LC = LevelController;
    // LevelController is abstract, since ClaimInstance is pure, so this entry serves as the shared
    // base of the two managers. The run's outcome and failure reason are private and not listed;
    // they change through Decide, SayWhyFailed and Revive. NoVideoAvailable is not listed as an
    // operation either, so it has to be called from C++.
    reflect::Component<LevelController>(r, "LevelController")
        .Field("panelGamePlay", &LC::panelGamePlay)
        .Field("panelGamePaus", &LC::panelGamePaus)
        .Field("panelGameCompleat", &LC::panelGameCompleat)
        .Field("panelGamefail", &LC::panelGamefail)
        .Field("loadongPanel", &LC::loadongPanel)
        .Field("WaitForAd", &LC::WaitForAd)
        .Field("NoadsAvailable", &LC::NoadsAvailable)
        .Field("singleRewardObj", &LC::singleRewardObj)
        .Field("doubleRewardObj", &LC::doubleRewardObj)
        .Field("lvlCoin", &LC::lvlCoin)
        .Field("totalCoin", &LC::totalCoin)
        .Field("leverNum", &LC::leverNum)
        .Field("failReason", &LC::failReason)
        .Field("levelGameobj", &LC::levelGameobj)
        .Field("checkpointsObj", &LC::checkpointsObj)
        .Field("RACam", &LC::RACam)
        .Field("mancamera", &LC::mancamera)
        .Field("NewTarget", &LC::NewTarget)
        .Field("checkpointPos", &LC::checkpointPos)
        .Field("level", &LC::level)
        .Field("Gear", &LC::Gear)
        .Field("gare1", &LC::gare1)
        .Field("gare2", &LC::gare2)
        .Field("ReversLght", &LC::ReversLght)
        .Field("fireSystem", &LC::fireSystem)
        .Field("once", &LC::once)
        .Field("gameOver", &LC::gameOver)
        .Field("Ended", &LC::Ended)
        .Field("morePanel", &LC::morePanel)
        .Field("RateUsPanel", &LC::RateUsPanel)
        .Field("RCCCam", &LC::RCCCam)
        .Field("height", &LC::height)
        .Field("waterpartcles", &LC::waterpartcles)
        .Field("playerPos", &LC::playerPos)
        .Field("secondaryCam", &LC::secondaryCam)
        .Field("anim", &LC::anim)
        .Field("crossPromoUrl1", &LC::crossPromoUrl1)
        .Field("crossPromoUrl2", &LC::crossPromoUrl2)
        .Field("crossPromoUrl3", &LC::crossPromoUrl3)
        .Op("OpenLevel", &LC::OpenLevel)
        .Op("EndAnim", &LC::EndAnim)
        .Op("GameCompleat", &LC::GameCompleat)
        .Op("Gamefail", &LC::Gamefail)
        .Op("ClickPause", &LC::ClickPause)
        .Op("clickResume", &LC::clickResume)
        .Op("clickRestare", &LC::clickRestare)
        .Op("clickReset", &LC::clickReset)
        .Op("clickHome", &LC::clickHome)
        .Op("clickNext", &LC::clickNext)
        .Op("gareChange", &LC::gareChange)
        .Op("ShowFire", &LC::ShowFire)
        .Op("CrossPromoAD1", &LC::CrossPromoAD1)
        .Op("CrossPromoAD2", &LC::CrossPromoAD2)
        .Op("CrossPromoAD3", &LC::CrossPromoAD3)
        .Op("ReviveButton", &LC::ReviveButton)
        .Op("Revive", &LC::Revive)
        .Op("GiveReviveReward", &LC::GiveReviveReward)
        .Op("chechpoints", &LC::chechpoints)
        .Op("skipLevel", &LC::skipLevel)
        .Op("GiveskipLevelReward", &LC::GiveskipLevelReward)
        .Op("doubleTheReward", &LC::doubleTheReward)
        .Op("GivedoubleReward", &LC::GivedoubleReward)
        .Op("OK_noadsavailable", &LC::OK_noadsavailable);
    // The second template argument names the base type, so only the field that Gamemanager adds is
    // listed here. A member shared by both modes belongs in the LevelController chain above.
    reflect::Component<Gamemanager, LevelController>(r, "Gamemanager")
        .Field("carsparent", &Gamemanager::carsparent);
    reflect::Component<Gamemanager1, LevelController>(r, "Gamemanager1")
        .Field("startposition", &Gamemanager1::startposition);

    reflect::Component<CarManager>(r, "CarManager")
        .Field("Players", &CarManager::Players)
        .Field("parent", &CarManager::parent)
        .Field("cam", &CarManager::cam)
        .Field("startPosition", &CarManager::startPosition)
        .Field("gm", &CarManager::gm)
        .Field("gm1", &CarManager::gm1)
        .Field("waterlevel", &CarManager::waterlevel)
        .Field("selectionKey", &CarManager::selectionKey)
        .Field("player", &CarManager::player)
        .Op("playerset", &CarManager::playerset)
        .Op("playerset1", &CarManager::playerset1)
        .Op("StartGame", &CarManager::StartGame);

    // No operation is listed, because the work starts from the OnTriggerEnter override. The mode
    // flag that goes with the gm and gm1 pair is spelled differently per type: iswaterlevel here,
    // waterlevel in CarManager and waterMode in checkpointEnter.
    reflect::Component<LevelComplete>(r, "LevelComplete")
        .Field("gm", &LevelComplete::gm)
        .Field("gm1", &LevelComplete::gm1)
        .Field("iswaterlevel", &LevelComplete::iswaterlevel);
    reflect::Component<checkpointEnter>(r, "checkpointEnter")
        .Field("gm", &checkpointEnter::gm)
        .Field("gm1", &checkpointEnter::gm1)
        .Field("waterMode", &checkpointEnter::waterMode);

    // Reset_Timer is entered once, on the base that Timer1 and Timer both name, so neither repeats
    // it.
    reflect::Component<Countdown>(r, "Countdown")
        .Field("levelsTime", &Countdown::levelsTime)
        .Field("gameTimerText", &Countdown::gameTimerText)
        .Field("once", &Countdown::once)
        .Field("over", &Countdown::over)
        .Op("Reset_Timer", &Countdown::Reset_Timer);
    reflect::Component<Timer1, Countdown>(r, "Timer1")
        .Field("manager", &Timer1::manager)
        .Field("explosion", &Timer1::explosion)
        .Field("input", &Timer1::input);
    // Entered without a base: despite its name, it is not registered as a kind of Countdown.
    reflect::Component<CountdownBeeps>(r, "CountdownBeeps")
        .Field("tick", &CountdownBeeps::tick)
        .Field("go", &CountdownBeeps::go)
        .Field("from", &CountdownBeeps::from);
    reflect::Component<Timer, Countdown>(r, "Timer")
        .Field("manager", &Timer::manager)
        .Field("gameTimer", &Timer::gameTimer);
    reflect::Component<TimerSet>(r, "TimerSet").Field("text", &TimerSet::text).Field("gm", &TimerSet::gm);

    // Operation names are looked up in the type of the target, so "Revive" and "chechpoints" can
    // appear here as well as in LevelController without clashing.
    reflect::Component<b>(r, "b")
        .Field("lvls", &b::lvls)
        .Field("lvl", &b::lvl)
        .Field("lvlNo", &b::lvlNo)
        .Field("playPanel", &b::playPanel)
        .Field("failPanel", &b::failPanel)
        .Field("complePanel", &b::complePanel)
        .Field("Target", &b::Target)
        .Field("checkpoinPos", &b::checkpoinPos)
        .Field("cam", &b::cam)
        .Op("levelComplete", &b::levelComplete)
        .Op("next", &b::next)
        .Op("lvlFail", &b::lvlFail)
        .Op("Revive", &b::Revive)
        .Op("chechpoints", &b::chechpoints);
    // Static values such as checkpointTriger live in the class and outlast a scene load, so the
    // per-component fields above do not cover them. A level class that gains such values and a
    // reset function needs its own line here. The registry is not passed to these calls, so
    // running this function for a second registry would hand over the same functions again.
    RegisterRunValueReset(&Gamemanager::ResetClassValues);
    RegisterRunValueReset(&Gamemanager1::ResetClassValues);
    RegisterRunValueReset(&checkpointEnter::ResetClassValues);
    RegisterRunValueReset(&Timer::ResetClassValues);
    RegisterRunValueReset(&Timer1::ResetClassValues);
}

} // namespace rb
