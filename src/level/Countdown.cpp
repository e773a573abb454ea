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
// Writes the display text into `out` (no allocation: the label's text fits its small buffer).
void FormatTo(float seconds, char (&out)[48]) {
    // Whole parts as 64-bit integers: a pickup-fed timer has no upper bound. Values past what
    // they hold (only scene data can give one) are shown as the limit; NaN as 0.
    double s = std::isnan(seconds) ? 0.0 : static_cast<double>(seconds);
    s = std::clamp(s, -1e15, 1e15);
    const long long minutes = static_cast<long long>(std::trunc(s / 60.0)) % 60;
    const long long rest = static_cast<long long>(std::trunc(std::fmod(s, 60.0)));
    // Two digits at least; a negative part keeps its sign in front of them.
    std::snprintf(out, sizeof out, "%s%02lld:%s%02lld", minutes < 0 ? "-" : "", std::llabs(minutes),
                  rest < 0 ? "-" : "", std::llabs(rest));
}
} // namespace

std::string Countdown::Format(float seconds) {
    char buf[48];
    FormatTo(seconds, buf);
    return buf;
}

void Countdown::Start() {
    Remaining() = LevelTime();
}

void Countdown::Update() {
    float& remaining = Remaining();
    remaining -= Time::deltaTime;
    BeforeDisplay();
    if (gameTimerText) {
        char buf[48];
        FormatTo(remaining, buf);
        gameTimerText->text.assign(buf);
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
