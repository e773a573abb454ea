#pragma once
// Small builders for UI tests: a world with a UiSystem, canvases and widgets made in code, and
// bindings to the test Probe.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Input.h"
#include "platform/core/Reflection.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"
#include "support/TestTypes.h"
#include "support/World.h"

namespace rb::test {

// A call of Probe's operation `op` on `target`, as a scene file would bind it.
inline Binding ProbeCall(GameObject* target, const char* op) {
    Binding b;
    b.target = target;
    b.type = TypeRegistry::Get().Find("Probe");
    b.op = b.type->FindOp(op);
    b.operation = op;
    return b;
}

struct Box {
    Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f}, position{0, 0}, size{100, 100};
};

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        Screen::Reset();
        Input::Reset();
        GUI::Reset();
        world.runtime().AddSystem(&ui);
        probeObject = world.Create("Probe");
        probe = probeObject->AddComponent<Probe>();
    }
    ~UiTest() override {
        world.runtime().RemoveSystem(&ui);
        Screen::Reset();
        Input::Reset();
    }

    // A canvas that scales with the screen from 1280x720, blending width and height evenly.
    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
        auto* o = world.Create(name);
        auto* c = o->AddComponent<Canvas>();
        c->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
        c->referenceResolution = {1280, 720};
        c->matchWidthOrHeight = 0.5f;
        c->sortingOrder = sortingOrder;
        return o;
    }
    GameObject* MakeElement(const std::string& name, GameObject* parent, const Box& box) {
        auto* o = world.Create(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        rt->anchorMin = box.anchorMin;
        rt->anchorMax = box.anchorMax;
        rt->pivot = box.pivot;
        rt->anchoredPosition = box.position;
        rt->sizeDelta = box.size;
        return o;
    }
    GameObject* MakeImage(const std::string& name, GameObject* parent, const Box& box) {
        auto* o = MakeElement(name, parent, box);
        o->AddComponent<Image>();
        return o;
    }
    // A button with an image whose click calls Probe.Increment.
    GameObject* MakeButton(const std::string& name, GameObject* parent, const Box& box) {
        auto* o = MakeImage(name, parent, box);
        o->AddComponent<Button>()->onClick.push_back(ProbeCall(probeObject, "Increment"));
        return o;
    }
    // A hold button whose press adds `pressAdds` to Probe.count and whose release sets Probe.speed
    // to `releaseSets`.
    GameObject* MakeHoldButton(const std::string& name, GameObject* parent, const Box& box, int pressAdds,
                               float releaseSets) {
        auto* o = MakeImage(name, parent, box);
        auto* h = o->AddComponent<HoldButton>();
        Binding press = ProbeCall(probeObject, "Add");
        press.arg = Arg::Int(pressAdds);
        press.hasArg = true;
        h->onPress.push_back(press);
        Binding release = ProbeCall(probeObject, "SetSpeed");
        release.arg = Arg::Float(releaseSets);
        release.hasArg = true;
        h->onRelease.push_back(release);
        return o;
    }

    static void Pointer(int id, PointerPhase phase, Vector2 at) { Input::QueuePointer({id, phase, at}); }
    // Down and up at one point within one frame.
    void Tap(Vector2 at, int id = 0) {
        Pointer(id, PointerPhase::Down, at);
        Pointer(id, PointerPhase::Up, at);
        world.Frame();
    }

    World world;
    UiSystem ui;
    GameObject* probeObject = nullptr;
    Probe* probe = nullptr;
};

} // namespace rb::test
