/*
 * Forwards a component's requests to its GameObject or to the Runtime, which keeps the routines
 * and scheduled calls. Identity queries need an owning object, since they dereference gameObject_
 * unchecked. Switching and starting routines test for the owner and for a loaded scene first.
 */
#include "platform/core/Component.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"

namespace rb {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}
const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->CompareTag(t);
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before the scene is loaded only the flag changes, and the Runtime is not told.
    if (gameObject_ && gameObject_->scene().isLoaded()) Runtime::Current().SetComponentEnabled(*this, on);
}

void Component::StartRoutine(Routine r) {
    // From here the coroutine handle belongs to this function, which must either destroy it or
    // pass it to the Runtime.
    Routine::Handle h = r.Release();
    if (!h) return;
    if (!gameObject_ || !gameObject_->activeInHierarchy() || !gameObject_->scene().isLoaded()) {
        Debug::LogError("routine not started: " + (gameObject_ ? gameObject_->name() : std::string("?")) +
                        " is not active");
        h.destroy();
        return;
    }
    Runtime::Current().StartRoutine(*this, h);
}

void Component::StopAllRoutines() {
    Runtime::Current().StopRoutines(*this);
}

void Component::Invoke(std::string_view operation, float delaySeconds) {
    // The name is resolved now rather than when the delay ends, so a misspelt one is logged at the
    // call.
    const OpInfo* op = type_ ? type_->FindOp(operation) : nullptr;
    if (!op) {
        Debug::LogError("Invoke: " + (type_ ? type_->name : std::string("unregistered component")) +
                        " has no operation " + std::string(operation));
        return;
    }
    // A scheduled call carries no value, so only operations without an argument are accepted.
    if (op->arg != ArgKind::None) {
        Debug::LogError("Invoke: " + type_->name + "." + op->name + " takes an argument");
        return;
    }
    Runtime::Current().ScheduleInvoke(*this, *op, delaySeconds);
}

void Component::CancelInvoke() {
    Runtime::Current().CancelInvokes(*this);
}
bool Component::IsInvoking() const {
    return Runtime::Current().HasInvokes(*this);
}

} // namespace rb
