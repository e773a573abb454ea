// The first-launch loading screen: the app-open ad at 6 s and the panel gone at 8 s on the run's
// first appearance, the panel gone at once on every later one, waits in game time.
#include <gtest/gtest.h>

#include "ads/FTL.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "support/AdRig.h"

namespace rb::test {
namespace {

class FTLTest : public ::testing::Test {
protected:
    AdRig rig;
    GameObject* panel = nullptr;

    // The screen appears: a panel and the script that covers the screen with it.
    FTL* Appear() {
        Scene& s = rig.app().runtime().activeScene();
        panel = s.CreateObject("LoadingBar");
        auto* ftl = s.CreateObject("FirstLaunch")->AddComponent<FTL>();
        ftl->LoadingBar = panel;
        return ftl;
    }
};

TEST_F(FTLTest, FirstAppearanceOffersTheAppOpenAdAtSixSecondsAndUncoversAtEight) {
    rig.Started();
    Appear();
    rig.RunFor(5.9f);
    EXPECT_EQ(rig.Showing(), "");
    EXPECT_TRUE(panel->activeSelf());
    rig.RunFor(0.2f);
    EXPECT_EQ(rig.Showing(), "ads:appopen");
    // The game stands still under the ad, however long it stays up; its last 2 s run after it.
    rig.RunFor(10.0f);
    EXPECT_TRUE(panel->activeSelf());
    rig.screen().Close();
    rig.RunFor(1.9f);
    EXPECT_TRUE(panel->activeSelf());
    rig.RunFor(0.2f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(FTL::FL);
}

TEST_F(FTLTest, LaterAppearancesUncoverAtOnceAndOfferNothing) {
    rig.Started();
    FTL::FL = true;
    Appear();
    rig.Frame();
    EXPECT_FALSE(panel->activeSelf());
    rig.RunFor(10.0f);
    EXPECT_EQ(rig.Showing(), "");
}

TEST_F(FTLTest, TheWaitsStandStillWhileTheGameIsPaused) {
    rig.Started();
    Appear();
    rig.Frame();
    Time::timeScale = 0.0f;
    rig.RunFor(20.0f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(rig.Showing(), "");
    Time::timeScale = 1.0f;
    rig.RunFor(6.1f);
    EXPECT_EQ(rig.Showing(), "ads:appopen");
    rig.screen().Close();
    rig.RunFor(2.1f);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(FTLTest, WithoutAControllerOrALoadedAdThePanelStillGoes) {
    Appear();
    rig.RunFor(8.1f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(rig.Showing(), "");
}

} // namespace
} // namespace rb::test
