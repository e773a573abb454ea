// The immediate-mode GUI pass: what OnGUI draws is recorded for one frame and then replaced.
#include "platform/ui/GUI.h"

#include "platform/ui/UiTestSupport.h"

namespace rb::test {
namespace {

// Draws its frame number in a styled label, as the frame-rate overlays do.
class FrameLabel : public Component {
public:
    int frames = 0;
    void Update() override { ++frames; }
    void OnGUI() override {
        GUIStyle style{24, TextAnchor::UpperRight, {Color{0, 0, 0.5f, 1}}};
        GUI::Label({10, 80, 800, 200}, std::to_string(frames), style);
    }
};

class GUITest : public UiTest {};

TEST_F(GUITest, LabelsAreRecordedPerFrame) {
    auto* overlay = world.Create("Overlay")->AddComponent<FrameLabel>();
    world.Frame();
    ASSERT_EQ(GUI::commands().size(), 1u);
    const GUICommand& c = GUI::commands()[0];
    EXPECT_EQ(c.text, "1");
    EXPECT_EQ(c.rect, (Rect{10, 80, 800, 200}));
    EXPECT_EQ(c.fontSize, 24);
    EXPECT_EQ(c.alignment, TextAnchor::UpperRight);
    EXPECT_EQ(c.color, (Color{0, 0, 0.5f, 1}));

    GUI::color = Color{1, 1, 1, 0.5f};
    world.Frames(2);
    ASSERT_EQ(GUI::commands().size(), 1u) << "each pass replaces the last";
    EXPECT_EQ(GUI::commands()[0].text, "3");
    EXPECT_EQ(GUI::commands()[0].color, (Color{0, 0, 0.5f, 0.5f})) << "tinted by GUI.color";
    GUI::color = Color::white();

    overlay->SetEnabled(false);
    world.Frame();
    EXPECT_TRUE(GUI::commands().empty()) << "a disabled component draws nothing";
}

} // namespace
} // namespace rb::test
