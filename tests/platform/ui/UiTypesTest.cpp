// UI widgets as scene files write them: fields, enums, bindings, and how the runner reads a label.
#include "platform/ui/UiTypes.h"

#include "platform/core/Reflect.h"
#include "platform/core/SceneLoader.h"
#include "platform/ui/UiTestSupport.h"

namespace rb::test {
namespace {

// Loads a small menu from JSON text and checks that enums, nested objects and bindings become
// working components. The scene is built inside the World constructor and the UI system is
// attached afterwards. Input then goes in two ways, a pointer tap on the Play button and a direct
// SetValue on the slider. Both end at the Probe on /Target, whose count and speed show which
// binding ran.
TEST(UiTypesTest, SceneFileBuildsAWorkingMenu) {
    Screen::Reset();
    World world([](Scene& s) {
        const char* text = R"({"objects": [
            {"name": "Target", "components": [{"type": "Probe"}]},
            {"name": "Canvas", "components": [
                {"type": "Canvas", "fields": {"uiScaleMode": "ScaleWithScreenSize",
                                              "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}}],
             "children": [
                {"name": "Play", "components": [
                    {"type": "RectTransform", "fields": {"anchorMin": [1, 0], "anchorMax": [1, 0],
                                                         "pivot": [1, 0], "sizeDelta": [200, 100]}},
                    {"type": "Image", "fields": {"sprite": "btn_play", "color": [1, 1, 1, 0.5]}},
                    {"type": "Button", "fields": {"onClick": [{"target": "/Target", "type": "Probe", "op": "Add",
                                                               "arg": 7}]}}],
                 "children": [
                    {"name": "Label", "components": [
                        {"type": "Text", "fields": {"text": "PLAY", "fontSize": 32,
                                                    "alignment": "MiddleCenter", "raycastTarget": false}}]}]},
                {"name": "Loading", "components": [
                    {"type": "RectTransform"},
                    {"type": "Slider", "fields": {"maxValue": 100, "value": 40, "wholeNumbers": true,
                         "onValueChanged": [{"target": "/Target", "type": "Probe", "op": "SetSpeed"}]}}]}]}
        ]})";
        ASSERT_EQ(SceneLoader::LoadText(text, "menu.json", s).message(), "");
    });
    UiSystem ui;
    world.runtime().AddSystem(&ui);
    auto* probe = world.scene().FindPath("/Target")->GetComponent<Probe>();
    auto* label = world.scene().FindPath("/Canvas/Play/Label")->GetComponent<Text>();
    auto* slider = world.scene().FindPath("/Canvas/Loading")->GetComponent<Slider>();

    EXPECT_EQ(label->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(DescribeComponent(*label), Json("PLAY")) << "a label reads as its text";
    EXPECT_FLOAT_EQ(slider->value(), 40);
    EXPECT_FLOAT_EQ(probe->speed, 0) << "a value loaded from the scene raises no event";

    // Play is 200x100 and pinned to the bottom right corner, so at 1280x720 it covers x 1080..1280
    // and, with y counted down from the top, y 620..720. The tap lands on its centre.
    Input::QueuePointer({0, PointerPhase::Down, {1180, 670}});
    Input::QueuePointer({0, PointerPhase::Up, {1180, 670}});
    world.Frame();
    EXPECT_EQ(probe->count, 7) << "the bound operation ran with its argument";
    // Unlike onClick, this binding has no arg of its own, so the event's value goes through: 55.4
    // is rounded to 55 because wholeNumbers is set.
    slider->SetValue(55.4f);
    EXPECT_FLOAT_EQ(probe->speed, 55) << "value-changed passes the (whole) value";
    // The system is a local that dies before the world, so the runtime must let go of it first.
    world.runtime().RemoveSystem(&ui);
}

} // namespace
} // namespace rb::test
