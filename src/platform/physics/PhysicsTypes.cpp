/*
 * Registers the physics components and their enums by field name with a TypeRegistry, and
 * translates constraint flags to and from JSON. The codec and its name table serve both
 * directions: reading ORs the named bits together, while writing tries for one exact name and then
 * splits the value into several. RegisterPhysicsTypes returns at once on a registry that already
 * knows Rigidbody. Collider goes in before the shapes that name it as their base.
 */
#include "platform/physics/TriggerEvent.h"
#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Reflect.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {
// Order matters to Codec::Write, which walks this table from the end and stops before index 0:
// names covering several bits must come after the single ones, and None must stay first.
constexpr std::pair<const char*, RigidbodyConstraints> kConstraintNames[] = {
    {"None", RigidbodyConstraints::None},
    {"FreezePositionX", RigidbodyConstraints::FreezePositionX},
    {"FreezePositionY", RigidbodyConstraints::FreezePositionY},
    {"FreezePositionZ", RigidbodyConstraints::FreezePositionZ},
    {"FreezeRotationX", RigidbodyConstraints::FreezeRotationX},
    {"FreezeRotationY", RigidbodyConstraints::FreezeRotationY},
    {"FreezeRotationZ", RigidbodyConstraints::FreezeRotationZ},
    {"FreezePosition", RigidbodyConstraints::FreezePosition},
    {"FreezeRotation", RigidbodyConstraints::FreezeRotation},
    {"FreezeAll", RigidbodyConstraints::FreezeAll},
};
} // namespace

// Constraints are flags: a scene file writes one name ("FreezeAll") or a list of names combined
// (["FreezePositionX", "FreezeRotation"]).
template <>
struct Codec<RigidbodyConstraints> {
    static std::string Name() { return "RigidbodyConstraints"; }
    // Adds bits to out rather than setting it, so the caller starts from zero and can pass the
    // entries of a list one after another. An empty string means success; on an error out is
    // unchanged.
    static std::string ReadOne(const Json& v, int& out) {
        if (v.is_string())
            for (const auto& [n, x] : kConstraintNames)
                if (v.get<std::string>() == n) {
                    out |= static_cast<int>(x);
                    return {};
                }
        std::string names;
        for (const auto& [n, x] : kConstraintNames)
            names += (names.empty() ? "" : ", ") + std::string(n);
        return "expected one of RigidbodyConstraints {" + names + "} or a list of them, got " +
               JsonExcerpt(v);
    }
    // out is assigned once the whole value has parsed, so a bad entry leaves it as it was, and the
    // message carries that entry's index. ["FreezePositionX", "FreezeRotation"] gives 2 | 112 =
    // 114; an empty list gives None.
    static std::string Read(const Json& v, RigidbodyConstraints& out, LinkContext&, GameObject*) {
        int bits = 0;
        if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i)
                if (auto e = ReadOne(v[i], bits); !e.empty()) return "[" + std::to_string(i) + "]: " + e;
        } else if (auto e = ReadOne(v, bits); !e.empty()) {
            return e;
        }
        out = static_cast<RigidbodyConstraints>(bits);
        return {};
    }
    // A value with a name of its own is written as that one string, anything else as a list.
    // FreezePosition | FreezeRotationY is 14 | 32 = 46: no exact match, FreezeRotation (112) is
    // not wholly in it, FreezePosition (14) is and leaves 32, which is FreezeRotationY.
    static Json Write(const RigidbodyConstraints& k) {
        for (const auto& [n, x] : kConstraintNames)
            if (x == k) return n;
        Json a = Json::array();
        int left = static_cast<int>(k);
        // Widest names first, so FreezePosition | FreezeRotationY reads as two names, not four.
        for (int i = static_cast<int>(std::size(kConstraintNames)) - 1; i > 0; --i) {
            const int bits = static_cast<int>(kConstraintNames[i].second);
            if (bits != 0 && (left & bits) == bits &&
                bits != static_cast<int>(RigidbodyConstraints::FreezeAll)) {
                a.push_back(kConstraintNames[i].first);
                // Taking the bits out keeps the single names inside a group already written from
                // being listed again.
                left &= ~bits;
            }
        }
        return a;
    }
};

void RegisterPhysicsTypes(TypeRegistry& r) {
    // Rigidbody stands for the whole set here: if it is found, none of the registrations below
    // run.
    if (r.Find("Rigidbody")) return;
    reflect::Component<TriggerEvent>(r, "TriggerEvent")
        .Field("tag", &TriggerEvent::tag)
        .Field("onEnter", &TriggerEvent::onEnter)
        .Field("once", &TriggerEvent::once);
    reflect::Enum<ForceMode>(r, "ForceMode",
                             {{"Force", ForceMode::Force},
                              {"Acceleration", ForceMode::Acceleration},
                              {"Impulse", ForceMode::Impulse},
                              {"VelocityChange", ForceMode::VelocityChange}});
    reflect::Component<Rigidbody>(r, "Rigidbody")
        .Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("constraints", &Rigidbody::constraints)
        .Field("centerOfMass", &Rigidbody::centerOfMass)
        .Property<Vector3>("velocity", &Rigidbody::velocity, &Rigidbody::SetVelocity)
        .Property<Vector3>("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::SetAngularVelocity);
    // Colliders share the base's fields; the base itself is never made from a file.
    reflect::Component<Collider>(r, "Collider")
        .Field("isTrigger", &Collider::isTrigger)
        .Field("center", &Collider::center);
    reflect::Component<BoxCollider, Collider>(r, "BoxCollider").Field("size", &BoxCollider::size);
    reflect::Component<SphereCollider, Collider>(r, "SphereCollider")
        .Field("radius", &SphereCollider::radius);
    reflect::Component<CapsuleCollider, Collider>(r, "CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
    reflect::Component<MeshCollider, Collider>(r, "MeshCollider").Field("mesh", &MeshCollider::mesh);
}

} // namespace rb
