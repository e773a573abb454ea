// The main menu, through the shipped menu scene (build index 0) in a whole application: what the
// scene wires and what the controller does are checked together.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/App.h"
#include "host/sdk/AdSystem.h"
#include "host/sdk/AnalyticsRecorder.h"
#include "host/sdk/HeadlessApplication.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "menus/manMenueManager.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/store/MemoryPrefBackend.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "state/Keys.h"
#include "state/RunValues.h"
#include "support/RecordingAds.h"

namespace rb::test {
namespace {

constexpr float kDt = 1.0f / 60.0f;
const std::string P = "/Canvas/";

// An ad controller whose every call fails, as a network in a bad state may.
class ThrowingAds : public RecordingAds {
public:
    void HideRectBannerAd() override {
        RecordingAds::HideRectBannerAd();
        throw std::runtime_error("no banner view");
    }
};

class MainMenu : public ::testing::Test {
protected:
    void SetUp() override {
        ResetRunValues();
        AudioListener::Reset();
        Time::timeScale = 1.0f;
        options.memoryStore = true;
        options.memoryData = std::make_shared<MemoryPrefData>();
        options.analytics = &analytics;
        app = std::make_unique<App>(options);
    }
    void TearDown() override {
        app.reset();
        AdController::Instance.reset();
        ResetRunValues();
        AudioListener::Reset();
        Time::timeScale = 1.0f;
    }

    // Puts an ad controller on an object that survives scene loads, as the game's does.
    template <class Ads = RecordingAds>
    Ads* InstallAds() {
        GameObject* o = app->runtime().activeScene().CreateObject("AdController");
        DontDestroyOnLoad(o);
        Ads* a = o->AddComponent<Ads>();
        AdController::Instance = a;
        ads = a;
        return a;
    }

    // Loads the menu scene and runs its first frame (its start steps).
    // Unless a test asks for the first run, the store has seen it: the first-run overlays
    // (privacy page, avatar and name) were shown on an earlier start.
    void Open() {
        if (!firstRun) {
            PrefStore::SetInt(keys::FFT, 1);
            PrefStore::SetInt(keys::FT, 1);
        }
        ASSERT_EQ(app->runtime().LoadNow(0), "");
        if (wantAds && !ads) InstallAds();
        Frame();
        menu = manMenueManager::instance.get();
        ASSERT_NE(menu, nullptr);
    }
    void Frame() { app->runtime().Frame(kDt); }
    void RunFor(float seconds) {
        for (float t = 0; t < seconds; t += kDt)
            Frame();
    }
    int Scene() { return app->runtime().activeScene().buildIndex(); }

    GameObject* Find(const std::string& path) { return app->runtime().FindPath(path); }
    bool Active(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeInHierarchy();
    }
    // Its own switch, whatever its parents show.
    bool On(const std::string& path) {
        GameObject* o = Find(path);
        return o && o->activeSelf();
    }
    Button* ButtonAt(const std::string& path) {
        GameObject* o = Find(path);
        return o ? o->GetComponent<Button>() : nullptr;
    }
    std::string TextAt(const std::string& path) {
        GameObject* o = Find(path);
        Text* t = o ? o->GetComponent<Text>() : nullptr;
        return t ? t->text : "<no text at " + path + ">";
    }
    // Clicks a button the way a player can: only while it shows and is interactable.
    bool Press(const std::string& path) {
        Button* b = ButtonAt(path);
        if (!b || !b->gameObject().activeInHierarchy() || !b->interactable) return false;
        b->InvokeClick();
        Frame();
        return true;
    }
    void BackKey() {
        Input::QueueKey(KeyCode::Escape, true);
        Frame();
        Input::QueueKey(KeyCode::Escape, false);
        Frame();
    }
    // Which level buttons of a list are interactable, and whether each lock image shows.
    std::vector<bool> OpenButtons(const std::string& list, int count) {
        std::vector<bool> open;
        for (int k = 1; k <= count; ++k) {
            Button* b = ButtonAt(P + list + "/Levels/Level" + std::to_string(k));
            open.push_back(b && b->interactable);
        }
        return open;
    }
    bool LockShows(const std::string& list, int k) {
        GameObject* lock = Find(P + list + "/Levels/Level" + std::to_string(k) + "/Lock");
        Image* image = lock ? lock->GetComponent<Image>() : nullptr;
        return image && image->enabled();
    }
    std::vector<std::string> Events() { return analytics.Events(); }
    static std::vector<bool> OpenUpTo(int count, int last) {
        std::vector<bool> v(static_cast<std::size_t>(count), false);
        for (int k = 0; k <= last && k < count; ++k)
            v[static_cast<std::size_t>(k)] = true;
        return v;
    }

    AppOptions options;
    AnalyticsRecorder analytics;
    std::unique_ptr<App> app;
    manMenueManager* menu = nullptr;
    RecordingAds* ads = nullptr;
    bool wantAds = true;
    bool firstRun = false;
};

TEST_F(MainMenu, AFreshStoreGetsTheDefaultsAndOpensOnlyTheFirstLevels) {
    Open();
    for (const char* key : {"level", "clevel", "UnlockedLevel", "cUnlockedLevel", "next"}) {
        EXPECT_TRUE(PrefStore::HasKey(key)) << key;
        EXPECT_EQ(PrefStore::GetInt(key), 0) << key;
    }
    EXPECT_EQ(PrefStore::GetInt("sound"), 1);
    EXPECT_EQ(PrefStore::GetInt("coins"), 100);
    EXPECT_EQ(PrefStore::GetInt("SelectedCar"), 0); // the garage's own default
    EXPECT_EQ(TextAt(P + "TopBar/Coins"), "100");

    EXPECT_EQ(OpenButtons("levelSelectionPanel", 30), OpenUpTo(30, 0));
    EXPECT_EQ(OpenButtons("levelSelectionPanelCity", 10), OpenUpTo(10, 0));
    EXPECT_FALSE(LockShows("levelSelectionPanel", 1));
    EXPECT_TRUE(LockShows("levelSelectionPanel", 2));

    EXPECT_TRUE(Active(P + "ManmenuePanel"));
    EXPECT_FALSE(Active(P + "CarselectionPanel"));
    EXPECT_TRUE(Active(P + "ManmenuePanel/SoundOn"));
    EXPECT_FALSE(Active(P + "ManmenuePanel/SoundOff"));
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    // The run's first menu start leaves the banners alone.
    EXPECT_TRUE(ads->calls.empty());
}

// The stored unlock indices decide which level buttons open; an index past the last button
// opens them all, a negative one none.
TEST_F(MainMenu, LevelButtonsOpenUpToTheStoredUnlock) {
    struct Case {
        int sky, water;
    };
    for (Case c : {Case{4, 2}, Case{30, 10}, Case{29, 9}, Case{-1, 99}}) {
        SCOPED_TRACE("sky " + std::to_string(c.sky) + " water " + std::to_string(c.water));
        PrefStore::SetInt("UnlockedLevel", c.sky);
        PrefStore::SetInt("cUnlockedLevel", c.water);
        Open();
        EXPECT_EQ(OpenButtons("levelSelectionPanel", 30), OpenUpTo(30, c.sky));
        EXPECT_EQ(OpenButtons("levelSelectionPanelCity", 10), OpenUpTo(10, c.water));
        for (int k = 1; k <= 30; ++k)
            EXPECT_EQ(LockShows("levelSelectionPanel", k), k - 1 > c.sky) << "Sky button " << k;
    }
}

TEST_F(MainMenu, StoredSoundOffStartsMutedAndTheButtonsSwitchIt) {
    PrefStore::SetInt("sound", 0);
    Open();
    EXPECT_FALSE(Active(P + "ManmenuePanel/SoundOn"));
    EXPECT_TRUE(Active(P + "ManmenuePanel/SoundOff"));
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
    AudioListener* listener = Find("/MenuCamera")->GetComponent<AudioListener>();
    EXPECT_FALSE(listener->enabled());

    ASSERT_TRUE(Press(P + "ManmenuePanel/SoundOff"));
    EXPECT_EQ(PrefStore::GetInt("sound"), 1);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_TRUE(listener->enabled());
    EXPECT_TRUE(Active(P + "ManmenuePanel/SoundOn"));

    ASSERT_TRUE(Press(P + "ManmenuePanel/SoundOn"));
    EXPECT_EQ(PrefStore::GetInt("sound"), 0);
    EXPECT_FLOAT_EQ(AudioListener::volume, 0.0f);
}

TEST_F(MainMenu, NextOpensTheGarageOnceAndWritesItBack) {
    PrefStore::SetInt("next", 1);
    Open();
    EXPECT_TRUE(Active(P + "CarselectionPanel"));
    EXPECT_FALSE(Active(P + "ManmenuePanel"));
    EXPECT_EQ(PrefStore::GetInt("next"), 0);
    EXPECT_TRUE(Events().empty()); // opened by the start, not by the Play button
}

// From the main panel to a level list, with the events of the four steps and the ads of the
// vehicle choice.
TEST_F(MainMenu, PlayGarageModeAndLevelListInOrder) {
    Open();
    ASSERT_TRUE(Press(P + "ManmenuePanel/Play"));
    EXPECT_TRUE(Active(P + "CarselectionPanel"));
    EXPECT_FALSE(Active(P + "ManmenuePanel"));

    const std::size_t before = ads->calls.size();
    ASSERT_TRUE(Press(P + "CarselectionPanel/Select"));
    EXPECT_EQ(ads->Since(before),
              (std::vector<std::string>{"HideRectBannerAd", "ShowBannerAd", "ShowInterstitialAd"}));
    EXPECT_TRUE(Active(P + "ModePanel"));
    EXPECT_FALSE(Active(P + "CarselectionPanel"));

    ASSERT_TRUE(Press(P + "ModePanel/Sky"));
    EXPECT_TRUE(Active(P + "levelSelectionPanel"));
    EXPECT_EQ(PrefStore::GetInt("ClassicMode"), 1);
    EXPECT_EQ(PrefStore::GetInt("CityMode"), 0);

    // The list's own Back returns to the mode choice; Water then.
    ASSERT_TRUE(Press(P + "levelSelectionPanel/Back"));
    EXPECT_FALSE(Active(P + "levelSelectionPanel"));
    EXPECT_TRUE(Active(P + "ModePanel"));
    ASSERT_TRUE(Press(P + "ModePanel/Water"));
    EXPECT_TRUE(Active(P + "levelSelectionPanelCity"));
    EXPECT_EQ(PrefStore::GetInt("ClassicMode"), 0);
    EXPECT_EQ(PrefStore::GetInt("CityMode"), 1);

    EXPECT_EQ(Events(), (std::vector<std::string>{"MainMenu_Button_Play", "MainMenu_Button_CarSelect",
                                                  "MainMenu_Button_SkyMode", "MainMenu_Button_WaterMode"}));
}

// The Back key closes one thing per press, in a fixed order of precedence; a panel counts by its
// own switch.
TEST_F(MainMenu, BackKeyCascade) {
    struct Case {
        const char* name;
        std::vector<std::string> on;  // switched on (besides what the scene starts with)
        std::vector<std::string> off; // switched off first
        std::vector<std::string> expectOn, expectOff;
    };
    const std::string main = P + "ManmenuePanel", mode = P + "ModePanel", garage = P + "CarselectionPanel",
                      quit = P + "QuitPanel", sky = P + "levelSelectionPanel",
                      water = P + "levelSelectionPanelCity";
    const std::string setting = P + "setting", store = P + "store", privacy = P + "privacypolicy";
    const std::string tryOnce = P + "TryItOncePanel", locked = P + "CarLockedPanel";
    const Case cases[] = {
        {"mode choice goes back to the main panel", {mode, setting}, {main}, {main, setting}, {mode}},
        {"overlays close together", {setting, store, privacy}, {}, {main}, {setting, store, privacy}},
        {"the garage goes back to the main panel", {garage}, {main}, {main}, {garage}},
        {"the main panel asks to quit", {}, {}, {quit}, {main}},
        {"the quit question goes back", {quit}, {main}, {main}, {quit}},
        // A list lies over the mode choice, which its mode button left on: back to that choice,
        // as the list's own Back button goes, and the list closed (left on, it stayed under the
        // garage and the main panel). Opened by Next from a level, with no mode choice under it.
        {"a level list goes back to the mode choice", {mode, sky}, {main}, {mode}, {sky, main, quit}},
        {"so does the Water list", {mode, water}, {main}, {mode}, {water, main, quit}},
        {"a list opened by Next too", {water}, {main}, {mode}, {water, main, quit}},
        // A dialog over the garage closes by itself, the garage under it stays.
        {"the try-once offer closes", {garage, tryOnce}, {main}, {garage}, {tryOnce, main, quit}},
        {"the locked-vehicle message closes", {garage, locked}, {main}, {garage}, {locked, main, quit}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& p : {main, mode, garage, quit, sky, water, setting, store, privacy})
            Find(p)->SetActive(p == main);
        Find(locked)->SetActive(false);
        Find(tryOnce)->SetActive(false);
        for (const std::string& p : c.off)
            Find(p)->SetActive(false);
        for (const std::string& p : c.on)
            Find(p)->SetActive(true);
        BackKey();
        for (const std::string& p : c.expectOn)
            EXPECT_TRUE(On(p)) << p;
        for (const std::string& p : c.expectOff)
            EXPECT_FALSE(On(p)) << p;
    }
}

// The first start of an installation opens the privacy page and the avatar panel over the main
// panel, once; every start shows the loading banner for 6 s of game time.
TEST_F(MainMenu, FirstRunOverlaysShowOnceAndTheLoadingBannerEveryStart) {
    firstRun = true;
    Open();
    EXPECT_TRUE(Active(P + "privacypolicy"));
    EXPECT_TRUE(Active(P + "setting"));
    EXPECT_TRUE(Active(P + "MenuLoading"));
    RunFor(6.1f);
    EXPECT_FALSE(Active(P + "MenuLoading"));
    ASSERT_TRUE(Press(P + "setting/Box/Close"));
    EXPECT_FALSE(Active(P + "setting"));
    Open();
    EXPECT_FALSE(Active(P + "privacypolicy"));
    EXPECT_FALSE(Active(P + "setting"));
    EXPECT_TRUE(Active(P + "MenuLoading"));
}

TEST_F(MainMenu, QuitYesQuitsAndNoReturns) {
    Open();
    auto* services = dynamic_cast<HeadlessApplication*>(Application::services());
    ASSERT_NE(services, nullptr);
    ASSERT_TRUE(Press(P + "ManmenuePanel/Quit"));
    EXPECT_TRUE(Active(P + "QuitPanel"));
    ASSERT_TRUE(Press(P + "QuitPanel/Box/No"));
    EXPECT_TRUE(Active(P + "ManmenuePanel"));
    EXPECT_FALSE(Active(P + "QuitPanel"));
    EXPECT_FALSE(services->quitRequested());
    BackKey();
    ASSERT_TRUE(Press(P + "QuitPanel/Box/Yes"));
    EXPECT_TRUE(services->quitRequested());
}

// A level button stores the level at once; the level scene follows 4 s of game time later.
TEST_F(MainMenu, LevelButtonsLoadTheirModesSceneAfterTheLoadingWait) {
    struct Case {
        const char* list;
        int button;
        const char* key;
        const char* other;
        int scene;
        bool listStays;
    };
    for (Case c : {Case{"levelSelectionPanel", 8, "level", "clevel", 1, true},
                   Case{"levelSelectionPanelCity", 4, "clevel", "level", 2, false}}) {
        SCOPED_TRACE(c.list);
        PrefStore::SetInt("UnlockedLevel", 9);
        PrefStore::SetInt("cUnlockedLevel", 9);
        PrefStore::SetInt(c.other, 3);
        Open();
        Find(P + "ManmenuePanel")->SetActive(false);
        Find(P + c.list)->SetActive(true);
        const std::size_t before = ads->calls.size();
        Time::timeScale = 0.0f; // a menu left paused must not hold the level back
        ASSERT_TRUE(Press(P + c.list + "/Levels/Level" + std::to_string(c.button)));
        EXPECT_EQ(PrefStore::GetInt(c.key), c.button - 1);
        EXPECT_EQ(PrefStore::GetInt(c.other), 3);
        EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
        EXPECT_TRUE(Active(P + "loasongPanel"));
        EXPECT_EQ(Active(P + c.list), c.listStays);
        EXPECT_EQ(ads->Since(before),
                  (std::vector<std::string>{"HideBannerAd", "ShowRectBannerAd", "ShowInterstitialAd"}));
        RunFor(3.9f);
        EXPECT_EQ(Scene(), 0);
        RunFor(0.2f);
        EXPECT_EQ(Scene(), c.scene);
    }
}

TEST_F(MainMenu, LevelPLayRunsWhatItsButtonRuns) {
    Open();
    menu->LevelPLay(7);
    EXPECT_EQ(PrefStore::GetInt("level"), 7);
    EXPECT_EQ(PrefStore::GetInt("clevel"), 0);
    RunFor(3.95f);
    EXPECT_EQ(Scene(), 0);
    RunFor(0.1f);
    EXPECT_EQ(Scene(), 1);
}

// A level's Next leaves its mode's flag set; the menu opens that list once and clears it. Sky
// wins when both are set, and the Water flag then waits for the next start.
TEST_F(MainMenu, ReturningFromANextOpensThatModesListOnce) {
    Gamemanager::isBackHome = true;
    Gamemanager1::isBackHome = true;
    Open();
    EXPECT_TRUE(Active(P + "levelSelectionPanel"));
    EXPECT_FALSE(Active(P + "levelSelectionPanelCity"));
    EXPECT_FALSE(Active(P + "ManmenuePanel"));
    EXPECT_FALSE(Gamemanager::isBackHome);
    EXPECT_TRUE(Gamemanager1::isBackHome);

    Open();
    EXPECT_TRUE(Active(P + "levelSelectionPanelCity"));
    EXPECT_FALSE(Active(P + "levelSelectionPanel"));
    EXPECT_FALSE(Gamemanager1::isBackHome);

    Open();
    EXPECT_TRUE(Active(P + "ManmenuePanel"));
    EXPECT_FALSE(Active(P + "levelSelectionPanel"));
    EXPECT_FALSE(Active(P + "levelSelectionPanelCity"));
}

TEST_F(MainMenu, LaterStartsOfARunRearrangeTheBanners) {
    Open();
    EXPECT_TRUE(ads->calls.empty());
    Open();
    EXPECT_EQ(ads->calls,
              (std::vector<std::string>{"HideRectBannerAd", "ShowBannerAd", "ShowBannerTopLeftAd"}));
    EXPECT_EQ(manMenueManager::instance.get(), menu);
}

// A failing banner call ends the banner step only; the rest of the start still runs.
TEST_F(MainMenu, AFailingBannerCallDoesNotStopTheStart) {
    wantAds = false;
    manMenueManager::ft = true; // not the run's first menu
    ASSERT_EQ(app->runtime().LoadNow(0), "");
    ThrowingAds* failing = InstallAds<ThrowingAds>();
    Frame();
    EXPECT_EQ(failing->calls, (std::vector<std::string>{"HideRectBannerAd"}));
    EXPECT_EQ(PrefStore::GetInt("coins"), 100);
    EXPECT_EQ(TextAt(P + "TopBar/Coins"), "100");
}

TEST_F(MainMenu, WithoutAnAdControllerEveryStepStillRuns) {
    wantAds = false;
    manMenueManager::ft = true;
    Open();
    ASSERT_TRUE(Press(P + "ManmenuePanel/Play"));
    ASSERT_TRUE(Press(P + "CarselectionPanel/Select"));
    EXPECT_TRUE(Active(P + "ModePanel"));
    menu->WatchVideoToGetFreeCash();
    EXPECT_TRUE(manMenueManager::isCash);
    EXPECT_EQ(PrefStore::GetInt("coins"), 100);
    menu->LevelPLay(0);
    // The scene's own controller put up Select's interstitial: the game stands still under it
    // until it is closed.
    app->ads().screen().Close();
    RunFor(4.1f);
    EXPECT_EQ(Scene(), 1);
}

TEST_F(MainMenu, FreeCashVideoAsksForCodeSixAndTheRewardAddsAHundred) {
    PrefStore::SetInt("coins", 250);
    Open();
    menu->WatchVideoToGetFreeCash();
    EXPECT_EQ(ads->calls.back(), "ShowRewardedAd(6)");
    menu->WatchVideoToTry();
    EXPECT_EQ(ads->calls.back(), "ShowRewardedAd(7)");
    manMenueManager::instance->GiveCashReward();
    EXPECT_EQ(PrefStore::GetInt("coins"), 350);
    EXPECT_EQ(TextAt(P + "TopBar/Coins"), "350");
    // A balance at the top of the range stays there.
    PrefStore::SetInt("coins", INT32_MAX - 50);
    menu->GiveCashReward();
    EXPECT_EQ(PrefStore::GetInt("coins"), INT32_MAX);
}

// Try it once: a finished video lends the locked vehicle on show for the next level start (the
// offer closes and the mode choice follows), the store's choice untouched; the level after rides
// the choice again. A vehicle chosen in the garage before the ride ends the loan.
TEST_F(MainMenu, TryOnceRidesTheShownVehicleInTheNextLevelOnly) {
    Open();
    ASSERT_TRUE(Press(P + "ManmenuePanel/Play"));
    ASSERT_TRUE(Press(P + "CarselectionPanel/Next")); // the Roadster, locked
    menu->tryOnce();
    menu->WatchVideoToTry();
    EXPECT_EQ(ads->calls.back(), "ShowRewardedAd(7)");
    menu->GiveTryReward(); // as the dispatch does for a finished video
    Frame();
    EXPECT_FALSE(Active(P + "TryItOncePanel"));
    EXPECT_FALSE(Active(P + "CarselectionPanel"));
    EXPECT_TRUE(Active(P + "ModePanel"));
    EXPECT_EQ(PrefStore::GetInt(keys::SelectedCar), 0);
    const auto rides = [&] {
        for (int v = 0; v < 6; ++v)
            if (Active("/Players/Vehicle" + std::to_string(v))) return v;
        return -1;
    };
    menu->LevelPLay(0);
    RunFor(4.1f);
    ASSERT_EQ(Scene(), 1);
    EXPECT_EQ(rides(), 1) << "the lent vehicle";
    ASSERT_EQ(app->runtime().LoadNow(1), ""); // Restart
    Frame();
    EXPECT_EQ(rides(), 0) << "the choice again";

    // Lent, then another vehicle chosen in the garage: the choice rides.
    ASSERT_EQ(app->runtime().LoadNow(0), "");
    Frame();
    menu = manMenueManager::instance.get();
    ASSERT_TRUE(Press(P + "ManmenuePanel/Play"));
    ASSERT_TRUE(Press(P + "CarselectionPanel/Next"));
    menu->GiveTryReward();
    ASSERT_EQ(app->runtime().LoadNow(0), "");
    Frame();
    ASSERT_TRUE(Press(P + "ManmenuePanel/Play"));
    ASSERT_TRUE(Press(P + "CarselectionPanel/Select"));
    ASSERT_EQ(app->runtime().LoadNow(1), "");
    Frame();
    EXPECT_EQ(rides(), 0);
}

TEST_F(MainMenu, LockedVehicleMessageAndTryOnceOffer) {
    Open();
    menu->carIsLocked(5);
    EXPECT_TRUE(Active(P + "CarLockedPanel"));
    EXPECT_EQ(TextAt(P + "CarLockedPanel/Box/Message"), "This Car Will Unlock After Playing 5 Levels");
    ASSERT_TRUE(Press(P + "CarLockedPanel/Box/OK"));
    EXPECT_FALSE(Active(P + "CarLockedPanel"));
    menu->tryOnce();
    EXPECT_TRUE(Active(P + "TryItOncePanel"));
}

TEST_F(MainMenu, AvatarChoiceAndName) {
    Open();
    struct Case {
        int num, stored;
    };
    for (Case c : {Case{2, 2}, Case{3, 2}, Case{-1, 2}, Case{1, 1}, Case{0, 0}}) {
        menu->ChooseAvatar(c.num);
        EXPECT_EQ(PrefStore::GetInt("Avatar"), c.stored) << c.num;
    }
    ASSERT_TRUE(Press(P + "ManmenuePanel/Settings"));
    Find(P + "setting/Box/NameField/Text")->GetComponent<Text>()->text = "Mika";
    ASSERT_TRUE(Press(P + "setting/Box/Avatar2"));
    EXPECT_EQ(PrefStore::GetInt("Avatar"), 2);
    EXPECT_EQ(TextAt(P + "ManmenuePanel/Profile/PlayerName"), "Mika");
    Image* shown = Find(P + "ManmenuePanel/Profile/Avatar")->GetComponent<Image>();
    Image* picked = Find(P + "setting/Box/Avatar2")->GetComponent<Image>();
    EXPECT_EQ(shown->color.r, picked->color.r);
    EXPECT_EQ(shown->color.b, picked->color.b);
    ASSERT_TRUE(Press(P + "setting/Box/Close"));
    EXPECT_FALSE(Active(P + "setting"));

    // Picking a picture with the field emptied (or only blanks) keeps the name.
    for (const char* blank : {"", "  "}) {
        ASSERT_TRUE(Press(P + "ManmenuePanel/Settings"));
        Find(P + "setting/Box/NameField/Text")->GetComponent<Text>()->text = blank;
        ASSERT_TRUE(Press(P + "setting/Box/Avatar1"));
        EXPECT_EQ(PrefStore::GetInt("Avatar"), 1);
        EXPECT_EQ(TextAt(P + "ManmenuePanel/Profile/PlayerName"), "Mika") << "'" << blank << "'";
        ASSERT_TRUE(Press(P + "setting/Box/Close"));
    }

    // A hand-edited "Avatar" past the pictures shows none and says why.
    PrefStore::SetInt("Avatar", 7);
    const float red = shown->color.r;
    menu->setName();
    EXPECT_EQ(shown->color.r, red);
}

// The avatar and the name entered in the settings are there again after a relaunch: on the main
// panel and in the settings' field, so confirming the settings again keeps the name.
TEST_F(MainMenu, AvatarAndNameComeBackAfterARelaunch) {
    Open();
    ASSERT_TRUE(Press(P + "ManmenuePanel/Settings"));
    auto* field = Find(P + "setting/Box/NameField")->GetComponent<InputField>();
    ASSERT_NE(field, nullptr);
    field->SetText("Mika Häkkinen");
    ASSERT_TRUE(Press(P + "setting/Box/Avatar2"));
    ASSERT_TRUE(Press(P + "setting/Box/Close"));
    Image* picked = Find(P + "setting/Box/Avatar2")->GetComponent<Image>();
    const Color pickedColor = picked->color;

    app.reset(); // a normal exit, then a new start on the same store
    ResetRunValues();
    app = std::make_unique<App>(options);
    ads = nullptr;
    Open();
    EXPECT_EQ(TextAt(P + "ManmenuePanel/Profile/PlayerName"), "Mika Häkkinen");
    Image* shown = Find(P + "ManmenuePanel/Profile/Avatar")->GetComponent<Image>();
    EXPECT_EQ(shown->color.r, pickedColor.r);
    EXPECT_EQ(shown->color.b, pickedColor.b);
    ASSERT_TRUE(Press(P + "ManmenuePanel/Settings"));
    EXPECT_EQ(Find(P + "setting/Box/NameField")->GetComponent<InputField>()->text(), "Mika Häkkinen");
    ASSERT_TRUE(Press(P + "setting/Box/Close"));
    EXPECT_EQ(TextAt(P + "ManmenuePanel/Profile/PlayerName"), "Mika Häkkinen");
}

TEST_F(MainMenu, LinksOpenTheirAddresses) {
    Open();
    auto* services = dynamic_cast<HeadlessApplication*>(Application::services());
    ASSERT_NE(services, nullptr);
    services->Clear();
    ASSERT_TRUE(Press(P + "ManmenuePanel/Rate"));
    ASSERT_TRUE(Press(P + "ManmenuePanel/More"));
    ASSERT_TRUE(Press(P + "ManmenuePanel/Privacy"));
    ASSERT_TRUE(Press(P + "privacypolicy/Box/Read"));
    menu->CrossPromoAD3();
    EXPECT_EQ(services->openedUrls(), (std::vector<std::string>{menu->rateUrl, menu->moreUrl,
                                                                menu->privacyUrl, menu->crossPromoUrl3}));
}

} // namespace
} // namespace rb::test
