// The shipped level scenes' buttons stay clear of the banners the ad controller puts up with them:
// the ride display's under the two top banners, the panels' under those and the rectangle at the
// bottom left, in a wide window and in a tall one. A covered button is one the player cannot see
// and whose taps open the ad instead.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "diagnostics/FrameRateOverlays.h"
#include "host/desktop/AdOverlay.h"
#include "host/sdk/AdScreen.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"

namespace rb::test {
namespace {

using ads::AdPosition;

struct Banner {
    const char* name;
    AdPosition position;
    ads::AdSize size;
};
constexpr Banner kTop{"top banner", AdPosition::TopRight, ads::AdSize::Banner()};
constexpr Banner kTopLeft{"top-left banner", AdPosition::TopLeft, ads::AdSize::Banner()};
constexpr Banner kRect{"rectangle", AdPosition::BottomLeft, ads::AdSize::MediumRectangle()};

Rect BannerRect(const Banner& b, int width, int height) {
    ads::BannerState state;
    state.position = b.position;
    state.size = b.size;
    return desktop::AdOverlay::BannerRect(state, width, height);
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

void CollectButtons(GameObject& o, const std::string& path,
                    std::vector<std::pair<std::string, GameObject*>>& out) {
    if (o.GetComponent<Selectable>()) out.emplace_back(path, &o);
    for (Transform* child : o.transform().children())
        CollectButtons(child->gameObject(), path + "/" + child->gameObject().name(), out);
}

struct PanelCase {
    const char* panel;
    std::vector<Banner> banners; // up while the panel is
};

// The shipped level scene named by the parameter, loaded in a fresh application.
class LevelLayoutTest : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        AppOptions options;
        options.memoryStore = true;
        app_ = std::make_unique<App>(options);
        ASSERT_EQ(app_->error(), "");
        const int index = app_->runtime().buildList().IndexOf(GetParam());
        ASSERT_GE(index, 0);
        ASSERT_EQ(app_->runtime().LoadNow(index), "");
    }
    void TearDown() override {
        app_.reset();
        Screen::Reset();
    }
    std::unique_ptr<App> app_;
};

TEST_P(LevelLayoutTest, NoButtonSitsUnderABanner) {
    App& app = *app_;

    // The ride display shows the top banners (the rectangle is hidden while riding); a panel
    // hides the top one and shows the rectangle, the top-left one stays. Each panel is checked
    // against all three: which of them loads is up to the networks.
    const PanelCase panels[] = {
        {"/Canvas/PanelGamePlay", {kTop, kTopLeft}},
        {"/Canvas/PanelGamePaus", {kTop, kTopLeft, kRect}},
        {"/Canvas/PanelGamefail", {kTop, kTopLeft, kRect}},
        {"/Canvas/PanelGameCompleat", {kTop, kTopLeft, kRect}},
        {"/Canvas/NoadsAvailable", {kTop, kTopLeft, kRect}},
    };
    const struct {
        int width, height;
    } sizes[] = {{1280, 720}, {1920, 1080}, {1280, 800}, {1024, 768},
                 {800, 600},  {1280, 1024}, {720, 1280}, {1080, 2340}};

    for (const auto& p : panels) {
        GameObject* panel = app.runtime().FindPath(p.panel);
        ASSERT_NE(panel, nullptr) << p.panel;
        std::vector<std::pair<std::string, GameObject*>> buttons;
        CollectButtons(*panel, p.panel, buttons);
        ASSERT_FALSE(buttons.empty()) << p.panel;
        panel->SetActive(true);
        for (const auto& s : sizes) {
            Screen::SetSize(s.width, s.height);
            app.runtime().Frame(1.0f / 60); // a change of shape reaches the tall layouts
            for (const auto& [path, button] : buttons) {
                const auto placed = PlaceOnScreen(*button);
                ASSERT_TRUE(placed) << path;
                const Rect r = placed->screen;
                SCOPED_TRACE(path + " at " + std::to_string(s.width) + "x" + std::to_string(s.height));
                EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.xMax() <= s.width && r.yMax() <= s.height)
                    << "off screen: " << r.x << "," << r.y << " " << r.width << "x" << r.height;
                for (const Banner& b : p.banners) {
                    const Rect ad = BannerRect(b, s.width, s.height);
                    EXPECT_FALSE(Overlap(r, ad)) << "under the " << b.name << ": " << r.x << "," << r.y << " "
                                                 << r.width << "x" << r.height;
                }
            }
        }
        panel->SetActive(false);
    }
}

// The main menu's coin box (the main panel's and the garage's balance) and the level lists' titles
// stay clear of the top banner that every later menu visit shows, in wide and squarer windows.
TEST(MenuLayoutTest, TheCoinsAndTheListTitlesStayClearOfTheTopBanner) {
    Debug::SetEcho(false);
    AppOptions options;
    options.memoryStore = true;
    App app(options);
    ASSERT_EQ(app.error(), "");
    ASSERT_EQ(app.runtime().LoadNow(0), "");
    const char* clear[] = {"/Canvas/TopBar", "/Canvas/levelSelectionPanel/Title",
                           "/Canvas/levelSelectionPanelCity/Title"};
    for (const char* path : clear) {
        GameObject* o = app.runtime().FindPath(path);
        ASSERT_NE(o, nullptr) << path;
        for (GameObject* up = o; up;
             up = up->transform().parent() ? &up->transform().parent()->gameObject() : nullptr)
            up->SetActive(true);
    }
    for (const auto& [width, height] :
         {std::pair{1280, 720}, {1920, 1080}, {1280, 800}, {1024, 768}, {800, 600}, {1280, 1024}}) {
        Screen::SetSize(width, height);
        app.runtime().Frame(1.0f / 60);
        const Rect ad = BannerRect(kTop, width, height);
        for (const char* path : clear) {
            const auto placed = PlaceOnScreen(*app.runtime().FindPath(path));
            ASSERT_TRUE(placed) << path;
            const Rect r = placed->screen;
            EXPECT_FALSE(Overlap(r, ad)) << path << " at " << width << "x" << height << ": " << r.x << ","
                                         << r.y << " " << r.width << "x" << r.height;
        }
    }
    Screen::Reset();
}

// The frame-rate read-outs (F) cover neither the ride display's instruments and buttons nor a
// banner, at any of the sizes; nor does the level number cover an instrument.
TEST_P(LevelLayoutTest, TheReadOutsCoverNoInstrumentAndNoBanner) {
    App& app = *app_;
    const char* kRide = "/Canvas/PanelGamePlay";
    GameObject* play = app.runtime().FindPath(kRide);
    ASSERT_NE(play, nullptr);
    std::vector<std::pair<std::string, GameObject*>> covered;
    CollectButtons(*play, kRide, covered);
    for (const char* instrument : {"Tachometer", "Speed", "Boost", "Boost/Caption", "LevelNumber"}) {
        const std::string path = std::string(kRide) + "/" + instrument;
        covered.emplace_back(path, app.runtime().FindPath(path));
        ASSERT_NE(covered.back().second, nullptr) << path;
    }
    for (const auto& [width, height] :
         {std::pair{1280, 720}, {1920, 1080}, {1280, 800}, {720, 1280}, {1080, 2340}}) {
        Screen::SetSize(width, height);
        app.runtime().Frame(1.0f / 60);
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const Rect area = FrameRateArea(width, height);
        EXPECT_TRUE(area.x >= 0 && area.y >= 0 && area.xMax() <= width && area.yMax() <= height);
        for (const auto& [path, o] : covered)
            EXPECT_FALSE(Overlap(area, PlaceOnScreen(*o)->screen)) << path;
        for (const Banner& b : {kTop, kTopLeft, kRect})
            EXPECT_FALSE(Overlap(area, BannerRect(b, width, height))) << b.name;
        // The level number, moved in a tall window, lands on none of the instruments either.
        const Rect number = PlaceOnScreen(*covered.back().second)->screen;
        for (std::size_t i = covered.size() - 5; i + 1 < covered.size(); ++i)
            EXPECT_FALSE(Overlap(number, PlaceOnScreen(*covered[i].second)->screen)) << covered[i].first;
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelLayoutTest, ::testing::Values("SkyLevel", "WaterLevel"));

} // namespace
} // namespace rb::test
