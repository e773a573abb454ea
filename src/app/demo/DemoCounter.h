#pragma once
// The demo scene's scripts. They are small on purpose but touch every kind of field and
// operation reflection offers, so the scenario runner's tests exercise each command against
// real scene data: an int, float, bool and string field, an object reference, a text label
// reference, a list; operations without an argument, with an int, float and string one, a
// routine and a delayed call.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace rb {

class DemoCounter : public Component {
public:
    int count = 0;
    // Store key that Save writes and Awake reads count back from.
    std::string saveKey = "demo_count";
    float rate = 0.5f;
    bool armed = true;
    std::string label = "ready";
    Ref<GameObject> target; // Toggle switches it on and off
    Ref<Text> display;      // shows "count: N" after every change
    std::vector<int> items;
    int keyPresses = 0; // frames in which G went down

    // Class-wide: increments by every counter since the application started. It survives scene
    // loads and starts at 0 with the application (a run value).
    static inline int totalIncrements = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Increment();
    // Stops at the ends of the int range rather than wrapping.
    void Add(int amount);
    void SetRate(float value) { rate = value; }
    void SetLabel(const std::string& text);
    // Waits 2 s of game time, then increments.
    void IncrementLater();
    // Increments after 1 s of game time, through a scheduled call.
    void IncrementSoon();
    void Toggle();
    void Save();
    void Track(const std::string& eventName);
    void Say(const std::string& text);
    void Complain(const std::string& text);
    void SetTimeScale(float scale);
    void Vanish();

protected:
    virtual void Changed();

private:
    Routine IncrementAfter(float seconds);
};

// A counter that counts double: the runner finds it when asked for a DemoCounter, too.
class DemoBonus : public DemoCounter {
public:
    int bonus = 1;
    void Double() {
        Add(count); // saturates as Add does
    }
};

void RegisterDemoTypes(class TypeRegistry& registry);

} // namespace rb
