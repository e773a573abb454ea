// The frame-rate read-outs at fixed frame times: the smoothed frame time and its text and size,
// the twice-a-second sample with "Pause", and showing them on demand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagnostics/FPSDisplay.h"
#include "diagnostics/Fps.h"
#include "diagnostics/FrameRateOverlays.h"
#include "platform/core/Time.h"
#include "platform/store/Settings.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"
#include "support/World.h"

namespace rb {
namespace {

constexpr float kDt = test::World::kDt;

// A world whose GUI pass starts afresh every frame, as the game's does.
struct Gui {
    UiSystem ui; // outlives the world, which holds it
    test::World w;
    Gui() {
        GUI::Reset();
        w.runtime().AddSystem(&ui);
    }
    ~Gui() {
        Screen::Reset();
        Time::timeScale = 1.0f;
    }
    // The front label with that text (drawn after its shadow).
    const GUICommand* Drawn(std::string_view prefix) const {
        const auto all = AllDrawn(prefix);
        return all.empty() ? nullptr : all.back();
    }
    std::vector<const GUICommand*> AllDrawn(std::string_view prefix) const {
        std::vector<const GUICommand*> out;
        for (const GUICommand& c : GUI::commands())
            if (c.text.starts_with(prefix)) out.push_back(&c);
        return out;
    }
};

TEST(FPSDisplayTest, SmoothedFrameTimeAndItsText) {
    Gui g;
    auto* display = g.w.Create("Overlay")->AddComponent<FPSDisplay>();
    g.w.Frames(200);
    EXPECT_STREQ(display->Text(), "16.7 ms (60 fps)") << "a steady 60 frames per second";

    // From 16.7 to 33.3 ms: a tenth of the way per frame.
    g.w.Frame(1.0f / 30.0f);
    EXPECT_NEAR(display->deltaTime, 1.0f / 60 + (1.0f / 30 - 1.0f / 60) * 0.1f, 1e-5f);
    EXPECT_STREQ(display->Text(), "18.3 ms (55 fps)");

    // The game's time scale does not reach it.
    Time::timeScale = 0.0f;
    g.w.Frames(200);
    EXPECT_STREQ(display->Text(), "16.7 ms (60 fps)");
}

// Light text over a dark copy of itself, so that it reads on any background, in the lower part
// of the read-outs' area, its size following the window.
TEST(FPSDisplayTest, ReadsInItsAreaAtEverySize) {
    const struct {
        int width, height, size;
    } cases[] = {
        {1920, 1080, 36}, {1280, 720, 24}, {720, 1280, 24}, // a tall phone-shaped window
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Gui g;
        Screen::SetSize(c.width, c.height);
        g.w.Create("Overlay")->AddComponent<FPSDisplay>();
        g.w.Frames(2);
        const auto drawn = g.AllDrawn("");
        ASSERT_EQ(drawn.size(), 2u);
        const GUICommand &shadow = *drawn[0], &front = *drawn[1];
        EXPECT_EQ(front.fontSize, c.size);
        EXPECT_EQ(shadow.fontSize, c.size);
        EXPECT_EQ(front.alignment, TextAnchor::UpperLeft);
        EXPECT_GT(front.color.r + front.color.g + front.color.b, 2.0f) << "light";
        EXPECT_LT(shadow.color.r + shadow.color.g + shadow.color.b, 0.3f) << "dark";
        EXPECT_GT(shadow.rect.x, front.rect.x);
        EXPECT_GT(shadow.rect.y, front.rect.y);
        const Rect area = FrameRateArea(c.width, c.height);
        EXPECT_GE(front.rect.y, area.y + area.height * 0.5f) << "below the rate";
        EXPECT_LE(front.rect.y + static_cast<float>(front.fontSize), area.yMax());
        EXPECT_FLOAT_EQ(front.rect.x, area.x);
    }
}

TEST(FpsTest, RatesRoundToTheNearestHalvesToEven) {
    const struct {
        float rate;
        const char* text;
    } cases[] = {
        {60.0f, "FPS :60"}, {59.5f, "FPS :60"}, {60.5f, "FPS :60"},
        {61.5f, "FPS :62"}, {59.4f, "FPS :59"}, {0.0f, "FPS :0"},
    };
    std::string out;
    for (const auto& c : cases) {
        Fps::FormatRate(c.rate, out);
        EXPECT_EQ(out, c.text) << c.rate;
    }
}

TEST(FpsTest, SamplesTwiceASecondAndShowsPauseOffNormalSpeed) {
    Gui g;
    auto* fps = g.w.Create("Overlay")->AddComponent<Fps>();
    g.w.RunFor(0.1f - kDt);
    EXPECT_EQ(fps->label, "") << "nothing for the first 0.1 s";
    g.w.Frames(2);
    EXPECT_EQ(fps->label, "FPS :60");
    EXPECT_NEAR(fps->count, 60.0f, 1e-3f);
    const GUICommand* drawn = g.Drawn("FPS :");
    ASSERT_NE(drawn, nullptr);
    EXPECT_EQ(g.AllDrawn("FPS :").size(), 2u) << "with its shadow";
    EXPECT_EQ(drawn->fontSize, 39); // 1280x720
    const Rect area = FrameRateArea(1280, 720);
    EXPECT_EQ(drawn->rect, (Rect{area.x, area.y, area.width, area.height * 0.5f}));
    EXPECT_EQ(drawn->depth, 2);
    EXPECT_EQ(GUI::depth, 0) << "the depth is its own, not everyone's after it";

    // Paused during the wait after a sample: the wait counts game time, so the rate stays.
    Time::timeScale = 0.0f;
    g.w.RunFor(5.0f);
    EXPECT_EQ(fps->label, "FPS :60");
    // Slow motion is not normal speed: once that wait is over, "Pause" (0.5 s at 0.3 is 1.67 s).
    Time::timeScale = 0.3f;
    g.w.RunFor(0.5f / 0.3f + kDt);
    EXPECT_EQ(fps->label, "Pause");
    Time::timeScale = 0.0f;
    g.w.RunFor(3.0f);
    EXPECT_EQ(fps->label, "Pause") << "held for as long as the pause lasts";
    // Back at normal speed: the pending 0.5 s wait runs out, and 0.1 s later a rate shows.
    Time::timeScale = 1.0f;
    g.w.Frame();
    EXPECT_EQ(fps->label, "Pause");
    g.w.RunFor(0.5f + 0.1f + kDt);
    EXPECT_EQ(fps->label, "FPS :60");
}

TEST(FrameRateOverlaysTest, ShownOnDemandAndTheChoiceIsKept) {
    for (bool setting : {false, true}) {
        SCOPED_TRACE(setting);
        Gui g;
        Settings::SetBool(FrameRateOverlays::kSetting, setting);
        GameObject* o = g.w.Create("FrameRate");
        o->SetActive(false);
        auto* overlays = o->AddComponent<FrameRateOverlays>();
        auto* display = o->AddComponent<FPSDisplay>();
        auto* fps = o->AddComponent<Fps>();
        o->SetActive(true);
        g.w.RunFor(0.5f);
        EXPECT_EQ(overlays->shown, setting);
        EXPECT_EQ(display->enabled(), setting);
        EXPECT_EQ(g.Drawn("FPS :") != nullptr, setting);
        EXPECT_EQ(GUI::commands().empty(), !setting);
        EXPECT_EQ(fps->label, "FPS :60") << "it samples while hidden, so it reads right when shown";

        overlays->Toggle();
        g.w.Frame();
        EXPECT_EQ(Settings::GetBool(FrameRateOverlays::kSetting), !setting);
        EXPECT_EQ(GUI::commands().size(), setting ? 0u : 4u) << "two read-outs, each over its shadow";
    }
}

} // namespace
} // namespace rb
