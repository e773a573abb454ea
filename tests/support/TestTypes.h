#pragma once
// Component types used by the core tests, registered under their names so that scene files and
// bindings can name them.
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace rb::test {

// Every lifecycle callback appends "<object>:<Callback>" to a shared log.
class Recorder : public Component {
public:
    static std::vector<std::string>& Log();
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const std::string& what) { Log().push_back(gameObject().name() + ":" + what); }
};

// Fields and operations of every supported kind, for reflection and scene-file tests.
class Probe : public Component {
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Vector3 offset{};
    Color tint{};
    Ref<GameObject> other;
    Ref<Probe> peer;
    std::vector<Ref<GameObject>> items;
    std::vector<int> numbers;
    std::vector<Binding> onHit;
    int lastArg = 0;
    std::string lastText;

    void Increment() { ++count; }
    void Add(int n) {
        count += n;
        lastArg = n;
    }
    void SetLabel(std::string s) { lastText = std::move(s); }
    void SetSpeed(float s) { speed = s; }
    void Fire() {
        for (const auto& b : onHit)
            b.Invoke();
    }
};

void RegisterTestTypes();

} // namespace rb::test
