/*
 * Runs a small counter that scene data, a key press, buttons or commands can drive through the
 * operations registered at the end. Changes to the count go through Add, which limits it to the
 * int range and then calls Changed to refresh the text. Awake may replace the scene's count with a
 * stored one before Start first shows it. The total of increments is shared by all counters.
 */
#include "app/demo/DemoCounter.h"

#include <algorithm>
#include <limits>

#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/core/Time.h"
#include "platform/sdk/Analytics.h"
#include "platform/store/PrefStore.h"
#include "state/RunValues.h"

namespace rb {
namespace {

// The counter is a script's int: a script's large argument stops it at the end of the range
// instead of wrapping it (which is undefined for a signed int).
int Saturated(long long v) {
    // The sum arrives in 64 bits, so it can be compared before narrowing: 2147483647 + 1 comes
    // back as 2147483647.
    return static_cast<int>(
        std::clamp<long long>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

// Without a stored value the count from the scene data stands. The text is not refreshed until
// Start.
void DemoCounter::Awake() {
    if (PrefStore::HasKey(saveKey)) count = PrefStore::GetInt(saveKey);
}

void DemoCounter::Start() {
    Debug::Log(gameObject().name() + " started at " + std::to_string(count));
    Changed();
}

void DemoCounter::Update() {
    if (Input::GetKeyDown(KeyCode::G)) {
        ++keyPresses;
        Increment();
    }
}

void DemoCounter::OnDestroy() {
    Debug::Log(gameObject().name() + " destroyed");
}

// The total grows by one even when the count is already at its upper end. A direct Add, as Double
// makes, leaves the total alone.
void DemoCounter::Increment() {
    totalIncrements = Saturated(static_cast<long long>(totalIncrements) + 1);
    Add(1);
}

void DemoCounter::Add(int amount) {
    count = Saturated(static_cast<long long>(count) + amount);
    Changed();
}

// Does not touch the display, which shows the count and not the label.
void DemoCounter::SetLabel(const std::string& text) {
    label = text;
}

void DemoCounter::IncrementLater() {
    StartRoutine(IncrementAfter(2.0f));
}

Routine DemoCounter::IncrementAfter(float seconds) {
    co_await Wait(seconds);
    Increment();
}

// The operation is named by a string the compiler does not check, so renaming Increment means
// changing it here too.
void DemoCounter::IncrementSoon() {
    Invoke("Increment", 1.0f);
}

// Flips the target's own flag, not its state in the hierarchy, so under an inactive parent it
// still alternates. An unset target is ignored.
void DemoCounter::Toggle() {
    if (target) target->SetActive(!target->activeSelf());
}

void DemoCounter::Save() {
    PrefStore::SetInt(saveKey, count);
}

void DemoCounter::Track(const std::string& eventName) {
    Analytics::LogEvent(eventName);
}

void DemoCounter::Say(const std::string& text) {
    Debug::Log(text);
}

void DemoCounter::Complain(const std::string& text) {
    Debug::LogError(text);
}

// The scale is global: it changes game time for everything, not just this counter.
void DemoCounter::SetTimeScale(float scale) {
    Time::timeScale = scale;
}

// Removes the whole object with its other components, not this script alone.
void DemoCounter::Vanish() {
    Destroy(&gameObject());
}

void DemoCounter::Changed() {
    if (display) display->text = "count: " + std::to_string(count);
}

void RegisterDemoTypes(TypeRegistry& r) {
    // A static outlives an application within one process, so the next one started there needs
    // this reset to begin at 0.
    RegisterRunValueReset([] { DemoCounter::totalIncrements = 0; });
    reflect::Component<DemoCounter>(r, "DemoCounter")
        .Field("count", &DemoCounter::count)
        .Field("saveKey", &DemoCounter::saveKey)
        .Field("rate", &DemoCounter::rate)
        .Field("armed", &DemoCounter::armed)
        .Field("label", &DemoCounter::label)
        .Field("target", &DemoCounter::target)
        .Field("display", &DemoCounter::display)
        .Field("items", &DemoCounter::items)
        .Field("keyPresses", &DemoCounter::keyPresses)
        .Property<int>(
            "totalIncrements", [](const DemoCounter&) { return DemoCounter::totalIncrements; },
            [](DemoCounter&, int v) { DemoCounter::totalIncrements = v; })
        .Op("Increment", &DemoCounter::Increment)
        .Op("Add", &DemoCounter::Add)
        .Op("SetRate", &DemoCounter::SetRate)
        .Op("SetLabel", &DemoCounter::SetLabel)
        .Op("IncrementLater", &DemoCounter::IncrementLater)
        .Op("IncrementSoon", &DemoCounter::IncrementSoon)
        .Op("Toggle", &DemoCounter::Toggle)
        .Op("Save", &DemoCounter::Save)
        .Op("Track", &DemoCounter::Track)
        .Op("Say", &DemoCounter::Say)
        .Op("Complain", &DemoCounter::Complain)
        .Op("SetTimeScale", &DemoCounter::SetTimeScale)
        .Op("Vanish", &DemoCounter::Vanish);
    reflect::Component<DemoBonus, DemoCounter>(r, "DemoBonus")
        .Field("bonus", &DemoBonus::bonus)
        .Op("Double", &DemoBonus::Double);
}

} // namespace rb
