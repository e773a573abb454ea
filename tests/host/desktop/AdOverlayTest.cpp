// The ads in the window: where banners and the card stand, and which pointers they take.
#include <gtest/gtest.h>

#include <memory>

#include "host/desktop/AdOverlay.h"
#include "host/sdk/AdScreen.h"

namespace rb::desktop {
namespace {

using ads::AdPosition;
constexpr int W = 1280, H = 720;

std::shared_ptr<ads::BannerState> Banner(ads::AdScreen& screen, AdPosition at, ads::AdSize size,
                                         int* clicks) {
    auto b = std::make_shared<ads::BannerState>();
    b->position = at;
    b->size = size;
    b->loaded = true;
    b->onClick = [clicks] { ++*clicks; };
    screen.AddBanner(b);
    return b;
}

ads::AdCard Card(bool* closed, bool* finished) {
    ads::AdCard c;
    c.format = ads::AdFormat::Rewarded;
    c.creative.durationSeconds = 15;
    c.onClosed = [closed, finished](bool f) {
        *closed = true;
        *finished = f;
    };
    return c;
}

TEST(AdOverlay, BannersStandAtTheirCornersInTheirSizes) {
    ads::AdScreen screen;
    int clicks = 0;
    auto top = Banner(screen, AdPosition::TopRight, ads::AdSize::Banner(), &clicks);
    auto rect = Banner(screen, AdPosition::BottomLeft, ads::AdSize::MediumRectangle(), &clicks);
    auto left = Banner(screen, AdPosition::TopLeft, ads::AdSize::Banner(), &clicks);
    const Rect t = AdOverlay::BannerRect(*top, W, H), r = AdOverlay::BannerRect(*rect, W, H),
               l = AdOverlay::BannerRect(*left, W, H);
    EXPECT_FLOAT_EQ(t.xMax(), W);
    EXPECT_FLOAT_EQ(t.y, 0);
    EXPECT_FLOAT_EQ(t.width, 480); // 320 points at 1.5 pixels a point
    EXPECT_FLOAT_EQ(t.height, 75);
    EXPECT_FLOAT_EQ(r.x, 0);
    EXPECT_FLOAT_EQ(r.yMax(), H);
    EXPECT_FLOAT_EQ(r.width / r.height, 300.0f / 250.0f);
    EXPECT_FLOAT_EQ(l.x, 0);
    EXPECT_FLOAT_EQ(l.y, 0);
    // Narrower than 16:9 the points follow the width, as the game's canvases do: a 4:3 window of
    // 1024 x 768 is 853 points wide, not 480 points tall, so the rectangle keeps its share of the
    // width it has at 16:9 and stays clear of the buttons laid out beside it.
    const Rect r43 = AdOverlay::BannerRect(*rect, 1024, 768);
    EXPECT_FLOAT_EQ(r43.width, 300 * 1.2f);
    EXPECT_FLOAT_EQ(r43.width / 1024, r.width / W);
    EXPECT_FLOAT_EQ(r43.yMax(), 768);
    EXPECT_FLOAT_EQ(AdOverlay::BannerRect(*top, 720, 1280).width, 270) << "upright: 320 points of 853";

    AdOverlay overlay(screen);
    left->hidden = true;
    EXPECT_FALSE(overlay.Pointer({0, PointerPhase::Down, {10, 10}}, W, H)) << "a hidden banner takes nothing";
    EXPECT_FALSE(overlay.Pointer({0, PointerPhase::Up, {10, 10}}, W, H));
    EXPECT_TRUE(overlay.Pointer({1, PointerPhase::Down, {W - 10, 10}}, W, H));
    EXPECT_TRUE(overlay.Pointer({1, PointerPhase::Up, {W - 10, 10}}, W, H));
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(overlay.Pointer({2, PointerPhase::Down, {640, 360}}, W, H)) << "the game's, between the ads";
}

TEST(AdOverlay, ACardTakesEveryNewPointerAndItsCloseButtonClosesIt) {
    ads::AdScreen screen;
    AdOverlay overlay(screen);
    // A ride button held before the card opened stays the game's: its release must reach it.
    EXPECT_FALSE(overlay.Pointer({3, PointerPhase::Down, {100, 600}}, W, H));
    bool closed = false, finished = false;
    screen.Present(Card(&closed, &finished));
    EXPECT_FALSE(overlay.Pointer({3, PointerPhase::Up, {100, 600}}, W, H));

    EXPECT_TRUE(overlay.Pointer({0, PointerPhase::Down, {100, 600}}, W, H));
    EXPECT_TRUE(overlay.Pointer({0, PointerPhase::Up, {100, 600}}, W, H));
    EXPECT_FALSE(closed) << "a press off the close button leaves the card";

    const Vector2 close = AdOverlay::CardLayout(W, H).close.center();
    screen.Tick(5);
    EXPECT_TRUE(overlay.Pointer({0, PointerPhase::Down, close}, W, H));
    EXPECT_TRUE(overlay.Pointer({0, PointerPhase::Up, close}, W, H));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(finished) << "closed before the countdown ended: no reward";
}

// Keys: without a card every key is the game's; with one up its presses are the card's (the
// pause menu under it must not resume behind the ad) and Escape, the Back key, closes it.
TEST(AdOverlay, ACardTakesKeyPressesAndEscapeClosesIt) {
    ads::AdScreen screen;
    AdOverlay overlay(screen);
    EXPECT_FALSE(overlay.Key(KeyCode::Escape, true));
    EXPECT_FALSE(overlay.Key(KeyCode::LeftArrow, true)) << "held before the card opened";
    bool closed = false, finished = false;
    screen.Present(Card(&closed, &finished));
    EXPECT_FALSE(overlay.Key(KeyCode::LeftArrow, false)) << "its release still reaches the game";
    EXPECT_TRUE(overlay.Key(KeyCode::P, true));
    EXPECT_FALSE(closed) << "another key leaves the card up";
    EXPECT_TRUE(overlay.Key(KeyCode::Escape, true));
    EXPECT_TRUE(closed);
    EXPECT_FALSE(finished) << "closed before the countdown ended: no reward";
    EXPECT_FALSE(overlay.Key(KeyCode::Escape, true)) << "the card is gone";
}

TEST(AdOverlay, ACardDrawsItsCountdownAndTheReward) {
    ads::AdScreen screen;
    AdOverlay overlay(screen);
    bool closed = false, finished = false;
    screen.Present(Card(&closed, &finished));
    screen.Tick(3.2);
    auto texts = [&] {
        std::vector<std::string> out;
        for (const UiDrawItem& i : overlay.Build(W, H))
            if (i.kind == UiDrawItem::Kind::Text) out.emplace_back(i.text);
        return out;
    };
    const auto before = texts();
    EXPECT_NE(std::find(before.begin(), before.end(), "Reward in 12 s"), before.end());
    screen.Tick(12);
    const auto after = texts();
    EXPECT_NE(std::find(after.begin(), after.end(), "Reward earned"), after.end());
    screen.Close();
    EXPECT_TRUE(finished);
    EXPECT_TRUE(overlay.Build(W, H).empty());
}

} // namespace
} // namespace rb::desktop
