/*
 * Gives the level code shared rules for deciding a run, indexing scene lists, moving vehicles,
 * calling operations by name and adding coins. Bad input is answered with a fallback value or an
 * error line and not with an exception. BodyOf also serves PlaceAtRest, so both agree on which
 * body belongs to a vehicle.
 */
#include "level/LevelHelpers.h"

#include <limits>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflection.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

int32_t StoredIndexInRange(std::string_view key, int32_t value, std::size_t count, std::string_view what) {
    // The sign is tested first: cast to size_t, -1 would become a huge number.
    if (value >= 0 && static_cast<std::size_t>(value) < count) return value;
    Debug::LogError("stored \"" + std::string(key) + "\" = " + std::to_string(value) + " is outside " +
                    std::string(what) + " (" + std::to_string(count) + " entries); using index 0");
    return 0;
}

Rigidbody* BodyOf(GameObject& object) {
    for (Transform* t = &object.transform(); t; t = t->parent())
        if (auto* body = t->gameObject().GetComponent<Rigidbody>()) return body;
    return nullptr;
}

bool DecideOutcome(RunOutcome& current, RunOutcome o) {
    // From Failed, Completed returns false and Failed returns true; from Open either is accepted.
    if (current != RunOutcome::Open && current != o) return false;
    current = o;
    return true;
}

void PlaceAtRest(GameObject& vehicle, const Transform& at) {
    vehicle.transform().SetPositionAndRotation(at.position(), at.rotation());
    if (Rigidbody* body = BodyOf(vehicle)) {
        body->SetVelocity(Vector3{});
        body->SetAngularVelocity(Vector3{});
    }
}

void CallByName(Component& target, std::string_view operation) {
    const TypeInfo* type = target.type();
    const OpInfo* op = type ? type->FindOp(operation) : nullptr;
    if (!op) {
        Debug::LogError((type ? type->name : std::string("an unregistered component")) +
                        " has no operation " + std::string(operation));
        return;
    }
    CallOp(target, *op, Arg::None());
}

int32_t SaturatingAdd(int32_t a, int64_t b) {
    // Added in 64 bits, so 2147483600 + 100 gives 2147483700 and is returned as 2147483647 instead
    // of wrapping negative.
    const int64_t sum = static_cast<int64_t>(a) + b;
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(sum);
}

} // namespace rb
