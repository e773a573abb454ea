#include "level/Countdown.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "level/LevelHelpers.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {

namespace {
// The display's two parts, whole minutes (mod 60) and whole seconds. Whole parts as 64-bit
// integers: a pickup-fed timer has no upper bound. Values past what they hold (only scene data
// can give one) are shown as the limit; NaN as 0.
Countdown::Shown PartsOf(float seconds) {
    double s = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds);
    s = std::clamp(s, -1e15, 1e15);
    return {static_cast<long long>(std::trunc(s / 60.0)) % 60,
            static_cast<long long>(std::trunc(std::fmod(s, 60.0)))};
}

// Writes the display text into `out` (no allocation: the label's text fits its small buffer).
void FormatTo(Countdown::Shown parts, char (&out)[48]) {
    // Two digits at least; a negative part keeps its sign in front of them.
    std::snprintf(out, sizeof out, "%s%02lld:%s%02lld", parts.minutes < 0 ? "-" : "",
                  std::llabs(parts.minutes), parts.seconds < 0 ? "-" : "", std::llabs(parts.seconds));
}
} // namespace

std::string Countdown::Format(float seconds) {
    char buf[48];
    FormatTo(PartsOf(seconds), buf);
    return buf;
}

void Countdown::Start() {
    Remaining() = LevelTime();
}

void Countdown::Update() {
    float& remaining = Remaining();
    remaining -= Time::deltaTime;
    BeforeDisplay();
    if (Text* label = gameTimerText.get()) {
        // The text changes once a second: written again only when the parts shown change, or
        // when the label no longer holds what was written last.
        const Shown parts = PartsOf(remaining);
        if (shownText_.empty() || !(parts == shown_ && label->text == shownText_)) {
            char buf[48];
            FormatTo(parts, buf);
            label->text.assign(buf);
            shown_ = parts;
            shownText_ = label->text;
        }
    }
    if (remaining <= 0.0f && once) TimeOut();
}

float Countdown::LevelTime() const {
    if (levelsTime.empty()) {
        Debug::LogError("the countdown has no level times; it starts at 0");
        return 0.0f;
    }
    const int32_t index =
        StoredIndexInRange(keys::clevel, PrefStore::GetInt(keys::clevel), levelsTime.size(), "levelsTime");
    return levelsTime[static_cast<std::size_t>(index)];
}

void Countdown::Rewind() {
    Remaining() = LevelTime();
    SetEnabled(true);
    SetDisplayShown(true);
}

void Countdown::StopVehicle() {
    if (Rigidbody* body = BodyOf(gameObject())) {
        body->constraints = RigidbodyConstraints::FreezeAll;
        body->isKinematic = true;
    }
}

void Countdown::SetDisplayShown(bool on) {
    if (gameTimerText) gameTimerText->gameObject().SetActive(on);
}

} // namespace rb
