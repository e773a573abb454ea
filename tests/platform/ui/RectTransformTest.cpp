// Layout of UI boxes: anchors, pivot, offsets and size inside a parent box; the canvas scale at
// several screen sizes; and the screen rect down a chain of elements with local scale.
#include "platform/ui/RectTransform.h"

#include "platform/ui/UiTestSupport.h"

namespace rb::test {
namespace {

class RectTransformTest : public UiTest {};

TEST_F(RectTransformTest, LayoutInsideParent) {
    struct Case {
        const char* why;
        Rect parent;
        Box box;
        Rect expected; // canvas units, origin bottom-left, y up
    };
    const Rect screen{0, 0, 800, 600};
    const Case cases[] = {
        {"defaults: centred 100x100", screen, {}, {350, 250, 100, 100}},
        {"bottom-left corner with offset",
         screen,
         {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}},
         {10, 20, 200, 50}},
        {"top-right corner, offset inwards",
         screen,
         {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}},
         {690, 550, 100, 40}},
        {"stretched over the parent",
         screen,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
         {0, 0, 800, 600}},
        {"stretched with margins (negative sizeDelta)",
         screen,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}},
         {10, 20, 780, 560}},
        {"top bar stretched across, pivot on its top edge",
         screen,
         {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 50}},
         {0, 550, 800, 50}},
        {"stretched and shifted: the offset moves the pivot",
         screen,
         {{0, 0}, {1, 1}, {0.5f, 0.5f}, {30, -5}, {0, 0}},
         {30, -5, 800, 600}},
        {"pivot at the top-left corner sits on the anchor",
         screen,
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {0, 0}, {100, 100}},
         {400, 200, 100, 100}},
        {"parent away from the origin",
         {100, 50, 200, 100},
         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {20, 20}},
         {190, 90, 20, 20}},
        {"anchors spanning the left half",
         screen,
         {{0, 0}, {0.5f, 1}, {0, 0}, {0, 0}, {0, 0}},
         {0, 0, 400, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto* o = MakeElement("E", nullptr, c.box);
        const Rect r = o->GetComponent<RectTransform>()->Layout(c.parent);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

TEST_F(RectTransformTest, CanvasScaleFollowsScreen) {
    struct Case {
        const char* why;
        CanvasScaleMode mode;
        float match;
        int width, height;
        float expected;
    };
    const Case cases[] = {
        {"reference size", CanvasScaleMode::ScaleWithScreenSize, 0.5f, 1280, 720, 1},
        {"width only", CanvasScaleMode::ScaleWithScreenSize, 0, 1920, 1440, 1.5f},
        {"height only", CanvasScaleMode::ScaleWithScreenSize, 1, 1920, 1440, 2},
        {"blend is logarithmic: twice as wide, same height", CanvasScaleMode::ScaleWithScreenSize, 0.5f, 2560,
         720, 1.41421356f},
        {"smaller screen", CanvasScaleMode::ScaleWithScreenSize, 1, 800, 600, 600.0f / 720},
        {"constant pixel size ignores the screen", CanvasScaleMode::ConstantPixelSize, 0.5f, 800, 600, 1},
    };
    auto* o = MakeCanvas();
    auto* canvas = o->GetComponent<Canvas>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        canvas->uiScaleMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        Screen::SetSize(c.width, c.height);
        EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-5f);
        const Rect area = canvas->CanvasRect();
        EXPECT_NEAR(area.width * c.expected, static_cast<float>(c.width), 1e-2f)
            << "the canvas covers the screen";
    }
}

// Screen rects: y flipped to pixels from the top, the canvas scale applied, and a parent's local
// scale (a gauge bar at half) shrinking it and its children towards its pivot.
TEST_F(RectTransformTest, ScreenRectDownTheChain) {
    Screen::SetSize(2560, 1440); // scale 2 against 1280x720
    auto* canvas = MakeCanvas();
    auto* panel = MakeElement("Panel", canvas, {{0, 0}, {0, 0}, {0, 0}, {100, 100}, {400, 200}});
    auto* bar = MakeElement("Bar", panel, {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {300, 40}});
    auto* tip = MakeElement("Tip", bar, {{1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {20, 40}});
    auto* plain = world.Create("Plain", panel); // no RectTransform: takes the panel's box
    auto* loose = world.Create("Loose");        // no canvas above

    EXPECT_EQ(panel->GetComponent<RectTransform>()->screenRect(), (Rect{200, 1440 - 600, 800, 400}));
    // Bar: canvas x 100..400, y 180..220.
    EXPECT_EQ(bar->GetComponent<RectTransform>()->screenRect(), (Rect{200, 1440 - 440, 600, 80}));
    EXPECT_EQ(PlaceOnScreen(*plain)->screen, (Rect{200, 1440 - 600, 800, 400}));
    EXPECT_FALSE(PlaceOnScreen(*loose).has_value());

    bar->transform().SetLocalScale({0.5f, 1, 1});
    // Half as wide from its left pivot; the tip at its right end moves in and narrows with it.
    EXPECT_EQ(bar->GetComponent<RectTransform>()->screenRect(), (Rect{200, 1440 - 440, 300, 80}));
    EXPECT_EQ(tip->GetComponent<RectTransform>()->screenRect(), (Rect{480, 1440 - 440, 20, 80}));

    bar->transform().SetLocalEulerAngles({0, 0, -90});
    auto placed = PlaceOnScreen(*tip);
    ASSERT_TRUE(placed.has_value());
    EXPECT_NEAR(placed->rotation, -90, 1e-3f) << "rotation is carried for drawing";
    EXPECT_EQ(placed->screen, (Rect{480, 1440 - 440, 20, 80})) << "and does not move the box";
}

} // namespace
} // namespace rb::test
