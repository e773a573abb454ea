/*
 * Grants the time as soon as the vehicle enters; the routine's wait serves only to keep the notice
 * up.
 */
#include "level/TimerSet.h"

#include <charconv>
#include <string>

#include "level/Timer1.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"

namespace rb {

void TimerSet::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag("Player")) return;
    StartRoutine(Pickup());
}

Routine TimerSet::Pickup() {
    if (text) text->SetActive(true);
    Timer1::levelTimer = Timer1::levelTimer + 5.0f;
    if (Transform* model = transform().GetChild(0)) model->gameObject().SetActive(false);
    char buf[32];
    // to_chars writes no terminator, so the string is built from the range up to `end`: 12.5 s
    // becomes "timer 17.5".
    const auto end = std::to_chars(buf, buf + sizeof buf, Timer1::levelTimer).ptr;
    Debug::Log("timer " + std::string(buf, end));
    co_await Wait(1.1f);
    if (text) text->SetActive(false);
    gameObject().SetActive(false);
}

} // namespace rb
