// The ad controller through the desktop's ad client, its networks answering from a script: start-up
// and its order, the banner placements and their gates, the interstitial chain, the rewarded
// video's states, the app-open ad's expiry, the second network and the reward dispatch.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "ads/AdController.h"
#include "garage/GarageManager.h"
#include "level/Gamemanager.h"
#include "menus/manMenueManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/store/PrefStore.h"
#include "services/remoteConfigScript.h"
#include "state/Keys.h"
#include "support/AdRig.h"

namespace rb::test {
namespace {

using ads::AdAnswer;
using ads::AdFormat;
using ads::AdPosition;
using Lines = std::vector<std::string>;

// Matches whole lines only. Where a line ends in text that a test does not pin, the tests compare
// its beginning with rfind(prefix, 0) instead.
bool Contains(const Lines& lines, const std::string& text) {
    return std::find(lines.begin(), lines.end(), text) != lines.end();
}

int CountOf(const Lines& lines, const std::string& text) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), text));
}

class AdControllerTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so each one gets a rig of its own.
    AdRig rig;
};

TEST_F(AdControllerTest, StartUpRequestsEverythingInOrderAndHidesTheBanners) {
    AdController* ads = rig.AddController();
    EXPECT_EQ(AdController::Instance.get(), ads);
    rig.Frames(3);
    // Log() hands over the lines written since the last call and empties the log, so the result is
    // kept here for the several checks below.
    const Lines log = rig.Log();
    // The log line of the completion callback comes first: it is written on the SDK's thread
    // before the main thread runs the work it handed over.
    const auto first = std::find(log.begin(), log.end(), "Initialization complete.");
    // If the completion line were missing, find would return end(), and the comparison would fail
    // as well.
    EXPECT_LT(first - log.begin(),
              std::find(log.begin(), log.end(), "::::::::::::::::::--->>> Requesting Banner ad.") -
                  log.begin());
    const Lines startUp = {"::::::::::::::::::--->>> Requesting Banner ad.",
                           "Requesting TopLeftBanner ad.",
                           "Requesting Rect Banner ad.",
                           "Requesting Interstitial ad.",
                           "Requesting Interstitial ad.",
                           "Requesting Rewarded ad.",
                           "Requesting App Open ad."};
    // std::search wants the seven lines next to each other in this order, so another line between
    // them fails the test. The load results below are looked up one by one, because their order is
    // not fixed here.
    auto at = std::search(log.begin(), log.end(), startUp.begin(), startUp.end());
    EXPECT_NE(at, log.end()) << ::testing::PrintToString(log);
    for (const char* line :
         {"Banner ad loaded.", "Rect Banner ad loaded.", "Interstitial ad loaded.", "Rewarded ad loaded.",
          "App Open ad loaded. Please background the app and return.", "Init Success",
          "Load Success: Interstitial_Android", "Load Success: Rewarded_Android"})
        EXPECT_TRUE(Contains(log, line)) << line;
    // One load for the first slot and one for the reserve, matching the two identical requests
    // above.
    EXPECT_EQ(CountOf(log, "Interstitial ad loaded."), 2);

    // Requested, loaded and hidden: nothing on screen until a screen shows it.
    for (AdPosition p : {AdPosition::TopRight, AdPosition::TopLeft, AdPosition::BottomLeft}) {
        // Start-up creates three banners and each has its own corner, so the position is enough to
        // identify one.
        auto banner = rig.screen().BannerAt(p);
        ASSERT_TRUE(banner) << ads::PositionName(p);
        EXPECT_TRUE(banner->loaded);
        EXPECT_FALSE(banner->displayed());
    }
    EXPECT_EQ(rig.screen().BannerAt(AdPosition::BottomLeft)->size, ads::AdSize::MediumRectangle());
    EXPECT_EQ(rig.screen().BannerAt(AdPosition::TopRight)->size, ads::AdSize::Banner());
    // Every request carries the one keyword and nothing else.
    for (const ads::AdRequest& r : rig.system().ads().TakeRequests())
        EXPECT_EQ(r.keywords, Lines{std::string(AdController::kRequestKeyword)});
    EXPECT_TRUE(rig.system().second().initialized());
    EXPECT_EQ(rig.system().second().gameId(), ads->GAME_ID);
}

TEST_F(AdControllerTest, ASecondControllerRemovesItselfAndTouchesNothing) {
    AdController* first = rig.Started();
    // Counted after start-up has finished, so an equal count later means that the second
    // controller requested nothing.
    const int fetches = rig.source().fetches();
    AdController* second = rig.AddController("Ads again");
    rig.Frames(3);
    EXPECT_EQ(AdController::Instance.get(), first);
    EXPECT_EQ(rig.app().runtime().FindPath("Ads again"), nullptr) << "its object is removed";
    EXPECT_EQ(rig.source().fetches(), fetches);
    // Started() leaves an empty log, so a single line from the second controller would show up
    // here.
    EXPECT_EQ(rig.Log(), Lines{});
    (void)second;
    // The first one's banners are untouched.
    first->ShowBannerAd();
    // Showing still works through the first controller, so its banner handle survived the removal
    // of the second object.
    EXPECT_TRUE(rig.screen().BannerAt(AdPosition::TopRight)->displayed());
}

TEST_F(AdControllerTest, BannerShowsAndHidesFollowTheirGates) {
    AdController* ads = rig.AddController();
    ads->ShowBannerAd(); // before start-up: no handle, nothing happens
    rig.Frames(3);
    // The banners are looked up once after start-up, and the same handles are then read after each
    // call.
    const auto top = rig.screen().BannerAt(AdPosition::TopRight);
    const auto topLeft = rig.screen().BannerAt(AdPosition::TopLeft);
    const auto rect = rig.screen().BannerAt(AdPosition::BottomLeft);
    EXPECT_FALSE(top->displayed());

    ads->ShowBannerAd();
    EXPECT_TRUE(top->displayed());
    ads->HideBannerAd();
    EXPECT_FALSE(top->displayed());

    // The top-left switch (default off) gates showing only.
    ads->ShowBannerTopLeftAd();
    // Still hidden: with the switch at its default of false the show call does nothing.
    EXPECT_FALSE(topLeft->displayed());
    remoteConfigScript::SecondBannerValueResult = true;
    ads->ShowBannerTopLeftAd();
    EXPECT_TRUE(topLeft->displayed());
    remoteConfigScript::SecondBannerValueResult = false;
    // The switch is closed again before hiding, to prove that a banner already on screen can be
    // taken down whatever the switch says.
    ads->HideBannerTopLeftAd();
    EXPECT_FALSE(topLeft->displayed());

    // The rectangle switch gates show, hide and destroy: closed, the banner keeps its state.
    ads->ShowRectBannerAd();
    EXPECT_TRUE(rect->displayed());
    remoteConfigScript::RectValueResult = false;
    ads->HideRectBannerAd();
    ads->DestroyRectBannerAd();
    // Neither the hide nor the destroy got past the closed switch. Opening it again lets the same
    // destroy call through.
    EXPECT_TRUE(rect->displayed());
    remoteConfigScript::RectValueResult = true;
    ads->DestroyRectBannerAd();
    EXPECT_FALSE(rect->displayed());
}

TEST_F(AdControllerTest, WithTheRectSwitchOffAtStartUpTheRectBannerShowsOnceLoaded) {
    // Has to be set before start-up, because the hide made during start-up is what the closed
    // switch blocks. The top-right banner does not depend on this switch and stays hidden.
    remoteConfigScript::RectValueResult = false;
    rig.Started();
    EXPECT_TRUE(rig.screen().BannerAt(AdPosition::BottomLeft)->displayed());
    EXPECT_FALSE(rig.screen().BannerAt(AdPosition::TopRight)->displayed());
}

TEST_F(AdControllerTest, ClosingABannersContentRequestsTheTopLeftAndRectAgainButNotTheTop) {
    AdController* ads = rig.Started();
    // Both banners are shown first, so that each click lands on a banner that is on screen.
    ads->ShowBannerAd();
    ads->ShowRectBannerAd();
    rig.screen().BannerAt(AdPosition::TopRight)->onClick();
    rig.Frames(2);
    // The whole log is compared: the absence of a request line after "Banner ad closed." is what
    // proves that the top banner is not requested again.
    EXPECT_EQ(rig.Log(), (Lines{"Banner ad recorded an impression.", "Banner ad recorded a click.",
                                "Banner ad opening.", "Banner ad closed."}));

    rig.screen().BannerAt(AdPosition::BottomLeft)->onClick();
    rig.Frames(2);
    // The rectangle banner writes no impression or click line, only opening and closing, and then
    // its new request and load.
    EXPECT_EQ(rig.Log(), (Lines{"Banner ad opening.", "Banner ad closed.", "Requesting Rect Banner ad.",
                                "Rect Banner ad loaded."}));
    // Requested later, the new rectangle banner is not hidden: it shows as soon as it loads.
    EXPECT_TRUE(rig.screen().BannerAt(AdPosition::BottomLeft)->displayed());
}

TEST_F(AdControllerTest, FailedBannerLoadsAreLoggedAndNotRetried) {
    // Set before start-up, since that is when the banners are requested.
    rig.source().SetAnswer(AdFormat::Banner, AdAnswer::Kind::Error, "server said 500");
    AdController* ads = rig.Started();
    (void)ads;
    // As a second controller it removes itself, so Instance below is still the first one.
    rig.AddController("unused"); // nothing else happens meanwhile
    rig.Frames(10);
    // Throws away what has been logged so far, so that the last check sees only what follows.
    rig.Log();
    // From here on a banner request would be filled. A retry would therefore leave lines in the
    // log and a banner to show, and the checks below find neither.
    rig.source().SetAnswer(AdFormat::Banner, AdAnswer::Kind::Fill);
    AdController::Instance->ShowBannerAd();
    rig.Frames(10);
    EXPECT_FALSE(rig.screen().BannerAt(AdPosition::TopRight)->displayed());
    EXPECT_EQ(rig.Log(), Lines{});
}

TEST_F(AdControllerTest, FailureAndPaidLinesAreWrittenAsFormatted) {
    rig.source().SetAnswer(AdFormat::Banner, AdAnswer::Kind::Error, "server said 500");
    rig.AddController();
    rig.Frames(3);
    // One line for each of the three banners, all with the same wording.
    EXPECT_EQ(CountOf(rig.Log(), "Banner ad failed to load with error: server said 500"), 3);
    // The paid line keeps its missing closing parenthesis.
    AdController::Instance->bannerView->events.OnAdPaid(ads::AdValue{"USD", 1234567890123});
    EXPECT_EQ(rig.Log(), Lines{"Banner ad received a paid event. (currency: USD, value: 1234567890123"});
}

// ---------------------------------------------------------------------------------------------
// Interstitials

struct ChainCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // letters, digits or underscores.
    const char* what;
    // Answers for the placements inter1, inter2 and the second network's Interstitial_Android, in
    // the order in which the chain tries them.
    AdAnswer::Kind first, reserve, second;
    const char* shows; // "" for nothing
    // One line for each of the two main slots that was passed over: 0 when the first shows, 1 for
    // the reserve, 2 when neither is ready.
    int notReady;      // "Interstitial ad is not ready yet." lines
    // True when the chain reaches the second network and that has no ad either.
    bool secondFailure;
};

// Takes the rig from the common fixture and adds only the parameter, so the chain cases start up
// like the other tests.
class InterstitialChain : public AdControllerTest, public ::testing::WithParamInterface<ChainCase> {};

TEST_P(InterstitialChain, ShowsTheFirstReadyAdOfTheChain) {
    const ChainCase& c = GetParam();
    // The answers must be in place before Started(), which loads both slots and the second
    // network's placement.
    rig.source().SetPlacementAnswer("inter1", c.first);
    rig.source().SetPlacementAnswer("inter2", c.reserve);
    rig.secondSource().SetPlacementAnswer("Interstitial_Android", c.second);
    AdController* ads = rig.Started();
    ads->ShowInterstitialAd();
    rig.Frames(2);
    const Lines log = rig.Log();
    // Showing() names the network and the placement on screen, and is empty when there is no ad.
    EXPECT_EQ(rig.Showing(), c.shows);
    EXPECT_EQ(CountOf(log, "Interstitial ad is not ready yet."), c.notReady);
    // Only the beginning is compared, because the rest of the line is the network's own message.
    const bool failed = std::any_of(log.begin(), log.end(), [](const std::string& l) {
        return l.rfind("OnFallbackShowFailure [NOT_READY] ", 0) == 0;
    });
    EXPECT_EQ(failed, c.secondFailure) << ::testing::PrintToString(log);
}

// Short names that keep each row of the table on one line.
constexpr auto F = AdAnswer::Kind::Fill;
constexpr auto N = AdAnswer::Kind::NoFill;
INSTANTIATE_TEST_SUITE_P(Cases, InterstitialChain,
                         ::testing::Values(
                             // the first slot when it is ready
                             ChainCase{"first", F, F, F, "ads:inter1", 0, false},
                             // a dead first slot passes to the reserve
                             ChainCase{"reserve", N, F, F, "ads:inter2", 1, false},
                             // both dead: the second network's interstitial
                             ChainCase{"second", N, N, F, "second:Interstitial_Android", 2, false},
                             // nothing anywhere: two lines, then the second network's failure
                             ChainCase{"none", N, N, N, "", 2, true}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(AdControllerTest, AClosedInterstitialReloadsOnlyItsOwnSlot) {
    AdController* ads = rig.Started();
    ads->ShowInterstitialAd();
    rig.Frames(1);
    // Drops the lines of the show, so that the next comparison starts at the close.
    rig.Log();
    rig.screen().Close();
    rig.Frames(2);
    // Exactly one request follows the close. A reload of the reserve as well would add a second
    // request and fail the comparison.
    EXPECT_EQ(rig.Log(),
              (Lines{"Interstitial ad closed.", "Requesting Interstitial ad.", "Interstitial ad loaded."}));
    // The reserve slot still holds its first ad, never shown.
    EXPECT_TRUE(ads->interstitialAdRes->CanShowAd());
    EXPECT_TRUE(ads->interstitialAd->CanShowAd());
}

TEST_F(AdControllerTest, AFailedInterstitialShowReloadsTheSlotThenLogs) {
    AdController* ads = rig.Started();
    // Affects the next show only, which is why the second show at the end of this test succeeds.
    rig.screen().FailNextShow("renderer lost");
    ads->ShowInterstitialAd();
    rig.Frames(2);
    const Lines log = rig.Log();
    ASSERT_GE(log.size(), 2u);
    // Pins the order inside the failure handler: the new ad is requested first and the error is
    // written after it.
    EXPECT_EQ(log[0], "Requesting Interstitial ad.");
    EXPECT_EQ(log[1], "Interstitial ad failed to show with error: renderer lost");
    EXPECT_EQ(rig.Showing(), "");
    // The two frames above were enough for the reload, so the first slot has an ad again and the
    // reserve is not needed.
    ads->ShowInterstitialAd();
    EXPECT_EQ(rig.Showing(), "ads:inter1") << "the reloaded slot shows again";
}

TEST_F(AdControllerTest, AShowWhileAFullScreenAdIsOnScreenDoesNotStack) {
    AdController* ads = rig.Started();
    ads->ShowInterstitialAd();
    // Neither this call nor the app-open one may replace the card already on screen or use up
    // another ad.
    ads->ShowInterstitialAd();
    ads->ShowAppOpenAd();
    EXPECT_EQ(rig.Showing(), "ads:inter1");
    EXPECT_TRUE(ads->interstitialAdRes->CanShowAd()) << "the reserve was not used for a second card";
    // The app-open ad can still be shown, so the refused call did not spend it.
    EXPECT_TRUE(ads->appOpenAd->CanShowAd());
    rig.screen().Close();
    rig.Frames(2);
    ads->ShowInterstitialAd();
    EXPECT_EQ(rig.Showing(), "ads:inter1") << "after the close, shows go on";
}

// A full-screen card takes the screen as on a phone, where the game's loop pauses under it: game
// time stands still from the frame after the show until the card is closed, while the card's
// own countdown (real time) plays on.
TEST_F(AdControllerTest, TheGamesClockStandsStillWhileACardCoversIt) {
    AdController* ads = rig.Started();
    const double before = Time::time;
    // A control run without a card: it proves that frames normally move game time, so the
    // standstill below comes from the card.
    rig.Frames(6);
    EXPECT_GT(Time::time, before) << "no card: the game's time runs";
    ads->ShowInterstitialAd();
    // The clock stops from the frame after the show, so the reference time is taken once that
    // frame has passed.
    rig.Frames(1);
    const double shown = Time::time;
    const double remaining = rig.screen().card()->remaining;
    rig.RunFor(4.0f);
    EXPECT_EQ(Time::time, shown);
    EXPECT_EQ(Time::timeScale, 1.0f) << "the game's own scale is not touched";
    ASSERT_NE(rig.screen().card(), nullptr);
    // Four seconds are run and more than 3.5 must be gone from the countdown, which leaves half a
    // second of slack for frame steps.
    EXPECT_LT(rig.screen().card()->remaining, remaining - 3.5) << "the card played on";
    rig.screen().Close();
    rig.Frames(6);
    // Six frames after the close add six full steps of kDt. The tolerance covers the rounding of
    // the summed steps.
    EXPECT_NEAR(Time::time - shown, 6 * AdRig::kDt, 1e-4) << "closed: the frame after runs on";
}

// ---------------------------------------------------------------------------------------------
// Rewarded videos and the dispatch

class RewardedTest : public AdControllerTest {
protected:
    // A main menu is live so that code 6 has somewhere to go.
    manMenueManager* Menu() {
        GameObject* o = rig.app().runtime().activeScene().CreateObject("Menu");
        auto* m = o->AddComponent<manMenueManager>();
        // One frame lets the new menu start before a reward is sent to it.
        rig.Frames(1);
        return m;
    }
};

TEST_F(RewardedTest, AFinishedVideoGrantsTheStoredCodeOnceAndReloads) {
    AdController* ads = rig.Started();
    Menu();
    // Balances are compared with this starting value, so the test does not depend on the default
    // number of coins.
    const int32_t coins = PrefStore::GetInt(keys::coins);
    // Raised by hand, as a menu button would do before the video, to check that the grant clears
    // it.
    manMenueManager::isCash = true;
    ads->ShowRewardedAd(6);
    EXPECT_EQ(rig.Showing(), "ads:rewarded");
    rig.screen().Finish();
    rig.Frames(2);
    // Code 6 is worth 100 coins.
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins + 100);
    EXPECT_FALSE(manMenueManager::isCash);
    const Lines log = rig.Log();
    EXPECT_TRUE(Contains(log, "Rewarded ad closed."));
    // The request shows that the closed video is replaced, which the second round below relies on.
    EXPECT_TRUE(Contains(log, "Requesting Rewarded ad."));
    // Again: exactly 100 more each time.
    ads->ShowRewardedAd(6);
    rig.screen().Finish();
    rig.Frames(2);
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins + 200);
}

// The try-once video has a code of its own, granted by the menu: the vehicle on show is lent.
TEST_F(RewardedTest, TheTryOnceVideoLendsTheVehicleOnShow) {
    rig.Started();
    manMenueManager* menu = Menu();
    GameObject* o = rig.app().runtime().activeScene().CreateObject("Garage");
    auto* garage = o->AddComponent<GarageManager>();
    rig.Frames(1);
    garage->slectedCar = 3; // stepped to the fourth vehicle
    // Goes through the menu's own method, which raises isCash and shows the video, instead of
    // passing a code directly.
    menu->WatchVideoToTry();
    EXPECT_TRUE(manMenueManager::isCash);
    rig.screen().Finish();
    rig.Frames(2);
    EXPECT_FALSE(manMenueManager::isCash);
    // The index set above comes back, and reading it also clears it, so the second call finds
    // nothing.
    EXPECT_EQ(GarageManager::TakeLent(), 3);
    EXPECT_EQ(GarageManager::TakeLent(), std::nullopt) << "lent once";
}

TEST_F(RewardedTest, AVideoClosedBeforeItsEndGrantsNothing) {
    AdController* ads = rig.Started();
    Menu();
    const int32_t coins = PrefStore::GetInt(keys::coins);
    ads->ShowRewardedAd(6);
    rig.RunFor(5.0f); // of 15 s
    // Close() dismisses the card without the reward that Finish() brings, here after 5 of the 15
    // seconds.
    rig.screen().Close();
    rig.Frames(2);
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins);
}

TEST_F(RewardedTest, TheLaterCodeIsGranted) {
    AdController* ads = rig.Started();
    Menu();
    const int32_t coins = PrefStore::GetInt(keys::coins);
    ads->ShowRewardedAd(3);
    ads->ShowRewardedAd(6); // not stacked, but its code is the one the video now grants
    // The refused second call still overwrites the stored code, and that code is read only when
    // the video finishes.
    EXPECT_EQ(ads->rewardType, 6);
    rig.screen().Finish();
    rig.Frames(2);
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins + 100);
}

TEST_F(RewardedTest, AFailedShowLeavesTheHandleSpent) {
    AdController* ads = rig.Started();
    Menu();
    const int32_t coins = PrefStore::GetInt(keys::coins);
    rig.screen().FailNextShow("decoder busy");
    ads->ShowRewardedAd(6);
    rig.Frames(2);
    // "Rewarded ad shown" is logged with the request, before the outcome is known, so it appears
    // even though the show fails.
    EXPECT_EQ(rig.Log(), (Lines{"Rewarded ad shown", "Rewarded ad failed to show with error: decoder busy"}));
    // Nothing reloads it; the next request goes to the spent handle and fails too.
    ads->ShowRewardedAd(6);
    rig.Frames(2);
    const Lines log = rig.Log();
    // Two lines again, with no request among them: the failed show has started no reload.
    EXPECT_EQ(log.size(), 2u);
    // The reason after the prefix comes from the ad client, so it is not compared.
    EXPECT_EQ(log.back().rfind("Rewarded ad failed to show with error: ", 0), 0u);
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins);
    EXPECT_EQ(rig.Showing(), "");
}

TEST_F(RewardedTest, AShowDuringTheReloadAfterACloseUsesTheSpentHandle) {
    AdController* ads = rig.Started();
    Menu();
    const int32_t coins = PrefStore::GetInt(keys::coins);
    // Set after Started(), so that start-up loads at the usual speed and only the reload after the
    // close takes two seconds.
    rig.system().SetLatency(2.0);
    ads->ShowRewardedAd(6);
    rig.screen().Close();
    rig.Frames(2); // the reload is on its way
    rig.Log();
    ads->ShowRewardedAd(6);
    rig.Frames(2);
    const Lines log = rig.Log();
    // The first line is the one logged with each request, the second the failure of the handle
    // already used.
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].rfind("Rewarded ad failed to show with error: ", 0), 0u);
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins);
    // Two more seconds on top of the frames already run cover the latency, so the reload arrives
    // despite the failed show in between.
    rig.RunFor(2.0f);
    EXPECT_TRUE(Contains(rig.Log(), "Rewarded ad loaded."));
}

TEST_F(RewardedTest, BeforeAnyRewardedAdTheSecondNetworkShowsAndOnlyCompletedGrants) {
    // Without a fill the controller never holds a rewarded ad of the main network, and only then
    // does the request go to the second one.
    rig.source().SetAnswer(AdFormat::Rewarded, AdAnswer::Kind::NoFill);
    rig.secondSource().SetPlacementAnswer("Rewarded_Android", AdAnswer::Kind::Fill);
    AdController* ads = rig.Started();
    Menu();
    const int32_t coins = PrefStore::GetInt(keys::coins);
    ads->ShowRewardedAd(6);
    EXPECT_EQ(rig.Log(), Lines{"Rewarded ad is not ready yet."});
    EXPECT_EQ(rig.Showing(), "second:Rewarded_Android");
    rig.screen().Finish();
    rig.Frames(3);
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins + 100);
    Lines log = rig.Log();
    EXPECT_TRUE(Contains(log, "OnFallbackShowComplete [COMPLETED] Rewarded_Android"));
    // The load line after a completed video means that the placement has been filled again for the
    // next show.
    EXPECT_TRUE(Contains(log, "Load Success: Rewarded_Android"));

    // Skipped: nothing granted, nothing reloaded, so the next one fails to show.
    ads->ShowRewardedAd(6);
    // Closing early is reported as SKIPPED, which brings neither coins nor a new load.
    rig.screen().Close();
    rig.Frames(3);
    log = rig.Log();
    EXPECT_TRUE(Contains(log, "OnFallbackShowComplete [SKIPPED] Rewarded_Android"));
    EXPECT_FALSE(Contains(log, "Load Success: Rewarded_Android"));
    ads->ShowRewardedAd(6);
    rig.Frames(2);
    EXPECT_TRUE(
        Contains(rig.Log(), "OnFallbackShowFailure [NOT_READY] Placement Rewarded_Android is not ready."));
    // Of the three requests only the completed one has paid: 100 coins in total.
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins + 100);
}

TEST_F(RewardedTest, GrantsForAScreenThatIsNotLiveAreDroppedAndBadCodesLogAnError) {
    AdController* ads = rig.Started();
    manMenueManager* menu = Menu();
    const int32_t coins = PrefStore::GetInt(keys::coins);
    // No Sky level controller: a revive video grants nothing and the flag stays raised.
    Gamemanager::isRevive = true;
    // The code is set and granted by hand, so no video is needed to reach the dispatch.
    ads->rewardType = 3;
    ads->GiveRewardsMine();
    // With no live controller to take the grant, nothing clears the flag.
    EXPECT_TRUE(Gamemanager::isRevive);
    // The menu's controller is gone once its object is.
    Destroy(&menu->gameObject());
    rig.Frames(1);
    ads->rewardType = 6;
    ads->GiveRewardsMine();
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins);
    rig.Log();
    // -1 and 8 lie just outside the range 0 to 7, and 1000 far outside it.
    for (int code : {-1, 8, 1000}) {
        ads->rewardType = code;
        ads->GiveRewardsMine();
    }
    const Lines log = rig.Log();
    // One error line for each of the three codes.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "ads: reward code -1 grants nothing (codes are 0 to 7)");
    EXPECT_EQ(PrefStore::GetInt(keys::coins), coins);
}

// ---------------------------------------------------------------------------------------------
// App open and app state

struct ExpiryCase {
    // How far the ad client's clock is moved on after the app-open ad has loaded.
    std::chrono::seconds after;
    bool shown;
};

class AppOpenExpiry : public AdControllerTest, public ::testing::WithParamInterface<ExpiryCase> {};

TEST_P(AppOpenExpiry, ShowsOnForegroundOnlyBeforeFourHours) {
    AdController* ads = rig.Started();
    // Moves the ad client's clock, not the game's. It must follow Started(), because the age of
    // the ad counts from its load.
    rig.system().ads().MoveClock(GetParam().after);
    rig.system().ads().NotifyAppState(ads::AppState::Foreground);
    rig.Frames(2);
    // The state line is written before any line of the show itself, so it stands first in both
    // outcomes.
    EXPECT_EQ(rig.Log().front(), "App State is Foreground");
    EXPECT_EQ(rig.Showing(), GetParam().shown ? "ads:appopen" : "");
    // An expired ad is held but never replaced.
    rig.Frames(5);
    EXPECT_FALSE(Contains(rig.Log(), "Requesting App Open ad."));
    // The expired ad is refused at the show but its handle is kept.
    EXPECT_TRUE(ads->appOpenAd);
}

using namespace std::chrono_literals;
// The limit is exclusive: 3:59:59 still shows, while an age of exactly 4:00:00 does not.
INSTANTIATE_TEST_SUITE_P(Cases, AppOpenExpiry,
                         ::testing::Values(ExpiryCase{3h + 59min + 59s, true}, // just before
                                           ExpiryCase{4h, false},              // exactly at expiry
                                           ExpiryCase{10h, false}));

TEST_F(AdControllerTest, BackgroundOnlyLogsAndAClosedAppOpenAdLoadsANewOne) {
    AdController* ads = rig.Started();
    rig.system().ads().NotifyAppState(ads::AppState::Background);
    rig.Frames(2);
    // A single line: going to the background neither shows nor requests an ad.
    EXPECT_EQ(rig.Log(), Lines{"App State is Background"});
    EXPECT_EQ(rig.Showing(), "");
    ads->ShowAppOpenAd();
    rig.Frames(1);
    EXPECT_EQ(rig.Log(), (Lines{"App open ad opened.", "App open ad recorded an impression."}));
    rig.screen().Close();
    rig.Frames(2);
    // Unlike an expired ad, one that was shown and closed is requested again at once.
    EXPECT_EQ(rig.Log(), (Lines{"App open ad closed.", "Requesting App Open ad.",
                                "App Open ad loaded. Please background the app and return."}));
}

TEST_F(AdControllerTest, AFailedSecondNetworkStartIsLoggedOnceAndItsPlacementsNeverLoad) {
    // Must be set before the controller is added, since start-up initialises the second network.
    rig.system().second().SetInitAnswer(false, "no such game");
    // Leaves both main slots empty, so the show below has to reach the second network.
    rig.source().SetAnswer(AdFormat::Interstitial, AdAnswer::Kind::NoFill);
    // Added directly and not through Started(), which would empty the log and with it the start-up
    // failure counted below.
    AdController* ads = rig.AddController();
    rig.Frames(3);
    ads->ShowInterstitialAd();
    rig.Frames(2);
    const Lines log = rig.Log();
    EXPECT_EQ(CountOf(log, "Init Failed: [INTERNAL_ERROR]: no such game"), 1);
    // The reason is NOT_INITIALIZED, not the NOT_READY of a started network without an ad.
    EXPECT_TRUE(Contains(log, "OnFallbackShowFailure [NOT_INITIALIZED] The network is not initialized."));
    EXPECT_FALSE(rig.system().second().loaded("Interstitial_Android"));
}

} // namespace
} // namespace rb::test
