// Value widgets and text entry: when value-changed fires and with what, dragging, snapping, and
// the focus and typing API that hosts drive.
#include "platform/ui/Slider.h"

#include "platform/core/Reflect.h"
#include "platform/ui/InputField.h"
#include "platform/ui/UiTestSupport.h"

namespace rb::test {
namespace {

// Drives a slider, a stepped scrollbar and an input field both from code and through queued
// pointer events, and checks what they report. Each widget's events are bound to the fixture's
// Probe: speed or lastText holds the last value reported and count holds a running total, so a
// silent change and a repeated report both show up. Pointer events only take effect when a frame
// runs, while calls such as SetValue and AppendText report before they return.
class WidgetsTest : public UiTest {
protected:
    // A 400x40 bar in the screen centre: x 440..840 at 1280x720.
    GameObject* MakeBar(const std::string& name) {
        // Each call makes a canvas of its own. Vertically the bar covers y 340..380, so a pointer
        // at y 360 is on its centre line.
        return MakeImage(name, MakeCanvas(), {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 40}});
    }
    // Records every value the widget reports into Probe.speed, counting reports in Probe.count.
    void Watch(std::vector<Binding>& list) {
        list.push_back(ProbeCall(probeObject, "SetSpeed"));
        list.push_back(ProbeCall(probeObject, "Increment"));
    }
};

TEST_F(WidgetsTest, SliderReportsChangedValuesOnly) {
    auto* slider = MakeBar("Loading")->AddComponent<Slider>();
    slider->minValue = 0;
    slider->maxValue = 100;
    Watch(slider->onValueChanged);
    struct Step {
        const char* why;
        float set;
        bool whole;
        int reports;    // running count of reports
        float reported; // last value reported
    };
    // The steps share one slider and build on each other: the third leaves it at 100, which is why
    // 120 then counts as no change.
    const Step steps[] = {
        {"a new value reports it", 40, false, 1, 40},
        {"the same value again is silent", 40, false, 1, 40},
        {"above the range is clamped", 150, false, 2, 100},
        {"still clamped: no change", 120, false, 2, 100},
        {"below the range is clamped", -3, false, 3, 0},
        {"whole numbers round", 12.6f, true, 4, 13},
        {"rounding to the current value is no change", 13.2f, true, 4, 13},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.why);
        slider->wholeNumbers = s.whole;
        slider->SetValue(s.set);
        EXPECT_EQ(probe->count, s.reports);
        EXPECT_FLOAT_EQ(probe->speed, s.reported);
    }
    // Count stays at the 4 reached by the steps, although the value moves from 13 to 70; over the
    // range 0..100 that is 0.7 normalized.
    slider->SetValueWithoutNotify(70);
    EXPECT_EQ(probe->count, 4);
    EXPECT_FLOAT_EQ(slider->value(), 70);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.7f);

    // Reflection: the "value" field is state, written silently; the SetValue operation notifies.
    const TypeInfo* type = TypeRegistry::Get().Find("Slider");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->FindField("value"), nullptr);
    EXPECT_EQ(type->FindField("value")->get(static_cast<Component*>(slider)), Json(70.0f));
    // Called by its registered name, as a binding would call it, so this goes through the
    // notifying path and makes the fifth report.
    CallOp(*slider, *type->FindOp("SetValue"), Arg::Float(25));
    EXPECT_EQ(probe->count, 5);
    EXPECT_FLOAT_EQ(probe->speed, 25);
}

// Positions map linearly over the 400 pixels of the bar: x 540 is (540 - 440) / 400 = 0.25 of the
// way, or 2.5 of 10. Once pressed, the slider keeps following that pointer even outside its
// rectangle.
TEST_F(WidgetsTest, SliderFollowsTheDraggingPointer) {
    auto* slider = MakeBar("Volume")->AddComponent<Slider>();
    slider->maxValue = 10;
    Watch(slider->onValueChanged);
    Pointer(0, PointerPhase::Down, {540, 360}); // a quarter along
    world.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 2.5f);
    Pointer(0, PointerPhase::Move, {740, 300}); // three quarters, off the bar vertically
    world.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 7.5f);
    EXPECT_FLOAT_EQ(probe->speed, 7.5f);
    Pointer(0, PointerPhase::Move, {2000, 360});
    Pointer(0, PointerPhase::Up, {2000, 360});
    world.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 10) << "past the end: clamped";
    Pointer(0, PointerPhase::Move, {440, 360});
    world.Frame();
    EXPECT_FLOAT_EQ(slider->value(), 10) << "no drag after the release";
    // One report each for 2.5, 7.5 and 10. The release at the same point as the last move adds
    // none.
    EXPECT_EQ(probe->count, 3);
}

// A two-stop scrollbar (the gear selector) reads 0 or 1 exactly, by code or by pointer, and
// reaches operations that take the value or nothing at all.
TEST_F(WidgetsTest, SteppedScrollbarSnapsAndReports) {
    auto* gear = MakeBar("Gear")->AddComponent<Scrollbar>();
    gear->numberOfSteps = 2;
    gear->size = 0.5f;
    Watch(gear->onValueChanged);

    // With two steps the only stops are 0 and 1, so 0.7 goes to 1. The comparisons are exact
    // because a stop must not come out as a near miss.
    gear->SetValue(0.7f);
    EXPECT_EQ(gear->value(), 1);
    EXPECT_EQ(probe->speed, 1);
    EXPECT_EQ(probe->count, 1);
    gear->SetValue(0.9f);
    EXPECT_EQ(probe->count, 1) << "snaps to the same stop: no change";

    Pointer(0, PointerPhase::Down, {460, 360}); // near the left end
    world.Frame();
    EXPECT_EQ(gear->value(), 0);
    EXPECT_EQ(probe->count, 2);
    // Move and release arrive in one frame, yet the move still counts and the jump to the other
    // stop is reported once.
    Pointer(0, PointerPhase::Move, {830, 360});
    Pointer(0, PointerPhase::Up, {830, 360});
    world.Frame();
    EXPECT_EQ(gear->value(), 1);
    EXPECT_EQ(probe->speed, 1);
    EXPECT_EQ(probe->count, 3);

    gear->interactable = false;
    Pointer(0, PointerPhase::Down, {460, 360});
    world.Frame();
    EXPECT_EQ(gear->value(), 1) << "not interactable: the pointer does not move it";
    gear->SetValue(0);
    EXPECT_EQ(probe->count, 4) << "code still can";
}

// Value changes add 1 to the count and ends of edit add 100, so one number tells both apart: 104
// is four changes and one finished edit.
TEST_F(WidgetsTest, InputFieldFocusTypingAndEndEdit) {
    auto* canvas = MakeCanvas();
    auto* fieldObject =
        MakeImage("Name", canvas, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60}});
    auto* field = fieldObject->AddComponent<InputField>();
    auto* label = world.Create("Text", fieldObject)->AddComponent<Text>();
    auto* hint = world.Create("Placeholder", fieldObject)->AddComponent<Text>();
    field->textComponent = label;
    field->placeholder = hint;
    field->characterLimit = 5;
    field->onValueChanged.push_back(ProbeCall(probeObject, "SetLabel"));
    field->onValueChanged.push_back(ProbeCall(probeObject, "Increment"));
    Binding endEdit = ProbeCall(probeObject, "Add");
    endEdit.arg = Arg::Int(100);
    endEdit.hasArg = true;
    field->onEndEdit.push_back(endEdit);

    // Focus is held statically, not per canvas, so this also needs every earlier test to have left
    // no field focused.
    EXPECT_EQ(InputField::focused(), nullptr);
    Tap({640, 360});
    EXPECT_EQ(InputField::focused(), field) << "a press focuses it";

    field->AppendText("Jo\n");
    EXPECT_EQ(field->text(), "Jo") << "control characters dropped";
    EXPECT_EQ(probe->lastText, "Jo");
    EXPECT_EQ(label->text, "Jo");
    EXPECT_FALSE(hint->enabled()) << "placeholder hidden while there is text";
    // The limit counts characters, not bytes: the result has five characters in six bytes, since
    // the accented one takes two. The hex escape ends at the p because p is not a hex digit; a
    // letter from a to f there would be read as part of it.
    field->AppendText("s\xC3\xA9phine"); // "séphine": only three characters fit
    EXPECT_EQ(field->text(), "Jos\xC3\xA9p");
    EXPECT_EQ(probe->count, 2);
    field->AppendText("x");
    EXPECT_EQ(probe->count, 2) << "full: nothing changes, nothing reported";
    field->Backspace();
    field->Backspace();
    EXPECT_EQ(field->text(), "Jos") << "backspace takes a whole character";
    EXPECT_EQ(probe->lastText, "Jos");

    field->Submit();
    EXPECT_EQ(InputField::focused(), nullptr);
    EXPECT_EQ(probe->count, 104) << "two backspaces, then one end of edit";
    field->Submit();
    EXPECT_EQ(probe->count, 104) << "ending an edit that is not going on does nothing";

    Tap({640, 360});
    // The field covers x 490..790 and y 330..390, so this point is outside it. The tap before
    // changed no text, and the count rises by exactly one end of edit.
    Tap({100, 100});
    EXPECT_EQ(InputField::focused(), nullptr) << "a press elsewhere ends the edit";
    EXPECT_EQ(probe->count, 204);

    field->SetText("Ann-Marie");
    EXPECT_EQ(field->text(), "Ann-M") << "code is held to the limit too";
    EXPECT_EQ(probe->lastText, "Ann-M");
    // Silent towards the bindings, but the field still updates its own display, so the placeholder
    // comes back.
    field->SetTextWithoutNotify("");
    EXPECT_EQ(probe->lastText, "Ann-M");
    EXPECT_TRUE(hint->enabled());
}

} // namespace
} // namespace rb::test
