/*
 * Turns key presses and releases into actions on the running scene: holding a UI button, clicking
 * one, or calling a named operation on a component. The bindings are an ordered list, either built
 * in or parsed from JSON, and the order matters because one press clicks at most one button.
 * Targets are stored as names and looked up again at each key event, so a map outlives scene
 * changes and holds no pointers into them. Controller inputs are only translated to keys here, and
 * so share the keyboard's bindings.
 */
#include "host/desktop/KeyMap.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"

namespace rb::desktop {
namespace {

// An empty release name makes key-up do nothing, since CallNamed returns at once on an empty name.
KeyBinding Op(KeyCode key, const char* type, const char* press, const char* release = "") {
    KeyBinding b;
    b.key = key;
    b.kind = KeyBinding::Kind::Operation;
    b.type = type;
    b.press = press;
    b.release = release;
    return b;
}

GameObject* FindObject(Runtime& runtime, const std::string& name) {
    // A leading slash selects lookup by path, anything else lookup by bare name. The empty check
    // must come first, as front() on an empty string is undefined.
    if (!name.empty() && name.front() == '/') return runtime.FindPath(name);
    return GameObject::Find(name);
}

// The first enabled component of the type on an active object, in hierarchy order.
Component* FindLive(Runtime& runtime, const std::string& typeName) {
    Component* found = nullptr;
    runtime.ForEachObject([&](GameObject& o) {
        // Returning from the lambda ends only the visit to this object, so once something is found
        // the remaining objects are skipped by this test.
        if (found || !o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            const TypeInfo* t = c->type();
            if (!c->isActiveAndEnabled() || !t) continue;
            // Climbing the base types lets a binding name a base class and still find a component
            // of a derived one.
            for (const TypeInfo* b = t; b; b = b->base)
                if (b->name == typeName) {
                    found = c.get();
                    return;
                }
        }
    });
    return found;
}

// Whether a pointer could press the object: it is shown and the topmost thing at the middle of
// its box is it or a part of it. A key stands for a finger, so it must not reach a button that a
// panel covers (the pause menu's Resume under the loading screen that Home put up).
bool Reachable(UiSystem& ui, GameObject& o) {
    if (!o.activeInHierarchy()) return false;
    const auto placed = PlaceOnScreen(o);
    if (!placed) return false;
    // The ray usually hits the innermost graphic, so the walk climbs from it towards the root. A
    // label inside the button leads up to the button and gives true; a covering panel that is not
    // the button's child climbs past its own root and gives false, as does a ray that hits
    // nothing.
    for (GameObject* hit = ui.Raycast(placed->screen.center()); hit;) {
        if (hit == &o) return true;
        Transform* up = hit->transform().parent();
        hit = up ? &up->gameObject() : nullptr;
    }
    return false;
}

// A type with no live component is normal, for example in a scene that lacks it, and is passed
// over silently. A live component without the operation is a mistake in the map and is logged. The
// type pointer needs no check here because FindLive skips components that have none.
void CallNamed(Runtime& runtime, const KeyBinding& b, const std::string& opName, bool pressed) {
    if (opName.empty()) return;
    Component* c = FindLive(runtime, b.type);
    if (!c) return;
    const OpInfo* op = c->type()->FindOp(opName);
    if (!op) {
        Debug::LogError("keymap: " + b.type + " has no operation '" + opName + "'");
        return;
    }
    switch (op->arg) {
    case ArgKind::None:
        CallOp(*c, *op, Arg::None());
        break;
    case ArgKind::Bool:
        CallOp(*c, *op, Arg::Bool(pressed));
        break;
    default:
        Debug::LogError("keymap: " + b.type + "." + opName + " takes an argument a key cannot give");
        break;
    }
}

} // namespace

KeyMap KeyMap::Defaults() {
    KeyMap m;
    const char* ic = "InputControls";
    for (KeyCode k : {KeyCode::UpArrow, KeyCode::W})
        m.bindings_.push_back(Op(k, ic, "BikeAccelForward", "BikeAccelFwdStop"));
    for (KeyCode k : {KeyCode::DownArrow, KeyCode::S})
        m.bindings_.push_back(Op(k, ic, "BikeAccelBackward", "BikeAccelBackStop"));
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::A})
        m.bindings_.push_back(Op(k, ic, "BikeSteerLeft", "BikeSteerStop"));
    for (KeyCode k : {KeyCode::RightArrow, KeyCode::D})
        m.bindings_.push_back(Op(k, ic, "BikeSteerRight", "BikeSteerStop"));
    // The same operation is named for both edges: if it takes a Bool, CallNamed passes true on
    // key-down and false on key-up.
    m.bindings_.push_back(Op(KeyCode::Space, ic, "BikeHandBrake", "BikeHandBrake"));
    m.bindings_.push_back(Op(KeyCode::N, ic, "BikeNosPress", "BikeNosRelease"));
    // The package camera's views; BikeCameraOriginal reads C itself, so only one of them moves.
    m.bindings_.push_back(Op(KeyCode::C, "BikeCamera", "CameraSwitch"));
    m.bindings_.push_back(Op(KeyCode::V, "RideCameraChoice", "Toggle"));
    m.bindings_.push_back(Op(KeyCode::F, "FrameRateOverlays", "Toggle"));
    m.bindings_.push_back(Op(KeyCode::L, ic, "PoliceLightSwitch"));
    m.bindings_.push_back(Op(KeyCode::R, ic, "RestBike"));
    // Pause is the ride display's pause button, which reaches whichever level controller the
    // scene holds. As the button, it does nothing where the button is not shown: on the pause
    // menu itself, while a level ends and on its result panels.
    KeyBinding pause;
    pause.key = KeyCode::P;
    pause.kind = KeyBinding::Kind::Click;
    pause.object = kPauseButton;
    m.bindings_.push_back(pause);
    // Escape as a phone's Back key is in a ride: it pauses, and on the pause menu resumes. Resume
    // comes first, since one press clicks one button (the menu the pause opens must not take it).
    KeyBinding back = pause;
    // Copied from the pause binding, so it is already a Click; push_back stores a copy, which lets
    // the same variable be changed and added again below.
    back.key = KeyCode::Escape;
    back.object = kResumeButton;
    m.bindings_.push_back(back);
    back.object = kPauseButton;
    m.bindings_.push_back(back);
    // Inputs map to keys, not to actions: righttrigger gives UpArrow, whose binding above then
    // runs BikeAccelForward. Several inputs may share a key, as x and rightshoulder share N. A key
    // without a binding would do nothing.
    m.gamepad_ = {
        {"dpup", KeyCode::UpArrow},
        {"dpdown", KeyCode::DownArrow},
        {"dpleft", KeyCode::LeftArrow},
        {"dpright", KeyCode::RightArrow},
        {"leftx-", KeyCode::LeftArrow},
        {"leftx+", KeyCode::RightArrow},
        {"righttrigger", KeyCode::UpArrow},
        {"lefttrigger", KeyCode::DownArrow},
        {"a", KeyCode::Space},
        {"x", KeyCode::N},
        {"y", KeyCode::C},
        {"rightshoulder", KeyCode::N},
        {"start", KeyCode::P},
        {"b", KeyCode::Escape},
        {"back", KeyCode::Escape},
    };
    return m;
}

// The path doubles as the name that starts each of Parse's error messages. A file that cannot be
// read leaves the current map as it was.
Status KeyMap::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return Status::Fail(path + ": cannot read");
    std::stringstream s;
    s << in.rdbuf();
    return Parse(s.str(), path);
}

Status KeyMap::Parse(std::string_view text, std::string_view fileName) {
    using nlohmann::json;
    const std::string file(fileName);
    // The last argument turns exceptions off, so malformed text comes back as a discarded value
    // and is tested for below.
    json doc = json::parse(text.begin(), text.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return Status::Fail(file + ": not a JSON object");
    // Everything is gathered in a separate map and moved over this one only at the very end, so
    // any error return leaves the current bindings intact. Nothing is merged: a file that parses
    // replaces the bindings and the gamepad table together, even if it gives only one of them.
    KeyMap next;
    if (doc.contains("bindings")) {
        const json& list = doc["bindings"];
        if (!list.is_array()) return Status::Fail(file + ": bindings must be a list");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            // The index counts from 0, so a mistake in the third entry is reported as bindings[2].
            const std::string where = file + ": bindings[" + std::to_string(i) + "]";
            if (!e.is_object()) return Status::Fail(where + " must be an object");
            // Three outcomes: no value when the entry is absent, a one-character marker when it is
            // not a string, else the text. The contains test is required, because indexing a const
            // object with a missing key is not allowed. The loop over all six names below turns
            // the marker into an error, so later calls see only real text or nothing.
            auto str = [&](const char* k) -> std::optional<std::string> {
                if (!e.contains(k)) return std::nullopt;
                if (!e[k].is_string()) return std::string("\x01");
                return e[k].get<std::string>();
            };
            // Unknown names are refused, so a misspelt "relase" is reported instead of leaving a
            // key that never lets go.
            for (const auto& [k, v] : e.items())
                if (k != "key" && k != "hold" && k != "click" && k != "type" && k != "press" &&
                    k != "release")
                    return Status::Fail(where + ": unknown entry '" + k + "'");
            for (const char* k : {"key", "hold", "click", "type", "press", "release"})
                if (auto v = str(k); v && *v == "\x01")
                    return Status::Fail(where + "." + k + " must be a string");
            KeyBinding b;
            auto key = str("key");
            if (!key) return Status::Fail(where + " has no key");
            auto code = KeyFromName(*key);
            if (!code) return Status::Fail(where + ": unknown key '" + *key + "'");
            b.key = *code;
            const auto hold = str("hold"), click = str("click"), type = str("type");
            // Presence is counted, not content. An entry with both hold and click gives 2 and one
            // with only a key gives 0; both are refused.
            const int kinds = (hold ? 1 : 0) + (click ? 1 : 0) + (type ? 1 : 0);
            if (kinds != 1) return Status::Fail(where + " needs exactly one of hold, click or type");
            if (hold) {
                b.kind = KeyBinding::Kind::Hold;
                b.object = *hold;
            } else if (click) {
                b.kind = KeyBinding::Kind::Click;
                b.object = *click;
            } else {
                b.kind = KeyBinding::Kind::Operation;
                b.type = *type;
                b.press = str("press").value_or("");
                b.release = str("release").value_or("");
                if (b.press.empty() && b.release.empty())
                    return Status::Fail(where + " needs press or release");
            }
            if ((hold || click) && (str("press") || str("release")))
                return Status::Fail(where + ": press and release belong to a type binding");
            next.bindings_.push_back(std::move(b));
        }
    }
    if (doc.contains("gamepad")) {
        const json& pad = doc["gamepad"];
        if (!pad.is_object()) return Status::Fail(file + ": gamepad must be an object");
        for (const auto& [input, key] : pad.items()) {
            if (!key.is_string()) return Status::Fail(file + ": gamepad." + input + " must be a key name");
            auto code = KeyFromName(key.get<std::string>());
            if (!code)
                return Status::Fail(file + ": gamepad." + input + ": unknown key '" + key.get<std::string>() +
                                    "'");
            next.gamepad_.emplace_back(input, *code);
        }
    }
    *this = std::move(next);
    return {};
}

std::optional<KeyCode> KeyMap::GamepadKey(std::string_view input) const {
    // Names must match exactly, and the first match wins.
    for (const auto& [name, key] : gamepad_)
        if (name == input) return key;
    return std::nullopt;
}

void KeyMap::Apply(KeyCode key, bool pressed, Runtime& runtime, UiSystem& ui) const {
    // Typing must not also drive the game: while an input field has focus, no binding is looked
    // at.
    if (InputField::focused()) return;
    bool clicked = false;
    for (const KeyBinding& b : bindings_) {
        // The loop goes on after a match, so every hold and operation bound to the key runs, in
        // list order.
        if (b.key != key) continue;
        switch (b.kind) {
        case KeyBinding::Kind::Hold:
            // A release always reaches the button, so nothing stays held.
            if (GameObject* o = FindObject(runtime, b.object); o && (pressed ? Reachable(ui, *o) : true))
                if (auto* h = o->GetComponent<HoldButton>()) pressed ? h->Press() : h->Release();
            break;
        case KeyBinding::Kind::Click:
            // Only a click that succeeds uses up the press. With the default Escape bindings
            // during a ride, Resume is not reachable, clicked stays false and Pause gets its turn;
            // on the pause menu Resume sets it and Pause is skipped.
            if (pressed && !clicked)
                if (GameObject* o = FindObject(runtime, b.object); o && Reachable(ui, *o))
                    clicked = ui.Click(*o);
            break;
        case KeyBinding::Kind::Operation:
            CallNamed(runtime, b, pressed ? b.press : b.release, pressed);
            break;
        }
    }
}

} // namespace rb::desktop
