#pragma once
// Private to platform .cpp files: the Bullet side of the physics world. Game folders never
// include this (it pulls in Bullet).
#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace rb {
class GameObject;
class Transform;
} // namespace rb

namespace rb::physics_internal {

struct WorldImpl;

inline btVector3 ToBt(Vector3 v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.x(), q.y(), q.z(), q.w()).normalized();
}

// Collision groups of our own (Bullet's group and mask bits), so that kinematic bodies still meet
// static triggers and static pieces never pair with each other.
enum Group : int {
    kStaticSolid = 1 << 0,
    kStaticTrigger = 1 << 1,
    kDynamicSolid = 1 << 2,
    kKinematicSolid = 1 << 3,
    kBodyTrigger = 1 << 4, // a trigger riding on a body
};
int MaskOf(int group);

// What a btCollisionObject's user pointer names: set with setUserIndex.
enum OwnerKind : int { kOwnerCollider = 1, kOwnerBody = 2 };

// Largest of the change stamps from t up to the root: moves whenever t or an ancestor moved.
uint64_t ChainStamp(const Transform* t);
// Largest stamp from t up to, not including, stop.
uint64_t ChainStampUntil(const Transform* t, const Transform* stop);
// A fingerprint of t's chain of ancestors: changes when t or an ancestor is given another parent.
uint64_t Lineage(const Transform* t);

struct ColliderState {
    Collider* owner = nullptr;
    uint64_t serial = 0;        // creation order, process-wide; orders callbacks
    WorldImpl* world = nullptr; // set while listed in a world
    Rigidbody* body = nullptr;  // resolved owner body, or nullptr when static
    bool dirty = true;          // shape or owner to be worked out again
    bool trigger = false;       // as built
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionShape> shapeChild; // a child shape the main shape wraps (capsule axis)
    std::unique_ptr<btCollisionObject> object;    // own object: statics and triggers
    bool objectInWorld = false;
    Vector3 builtScale{1, 1, 1};
    uint64_t stamp = 0;   // ChainStamp (static) or ChainStampUntil(body) at the last sync
    uint64_t lineage = 0; // Lineage() of a static piece when it was last looked at for a body
    // A static piece's world position and scale as last worked out, with what they came from: its
    // own placeStamp and the ChainStamp of its parent. Unset until it first moves after joining.
    bool posed = false;
    Vector3 posedPosition{}, posedScale{1, 1, 1};
    uint64_t placeStamp = 0, aboveStamp = 0;
    btTransform localToBody; // pose in the body frame (children of compounds, body triggers)
    int childIndex = -1;     // in the body's compound
    // A moving static piece's broadphase box (world space, metres): roomier than the piece, filed
    // again only once the piece leaves it. Unset until the piece first moves after joining.
    bool hasRoom = false;
    btVector3 roomMin{0, 0, 0}, roomMax{0, 0, 0};
    uint64_t filedAt = 0; // the world's step count when the room was last filed
    // Metres from the object's origin that the shape reaches, however it is turned.
    btScalar motionDisc = 0;
};

struct BodyState {
    Rigidbody* owner = nullptr;
    WorldImpl* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<Collider*> solids;   // compound children, in order
    std::vector<Collider*> triggers; // riding along as own objects
    bool dirty = true;
    bool inWorld = false;
    bool builtKinematic = false;
    RigidbodyConstraints builtConstraints = RigidbodyConstraints::None;
    float builtMass = -1;
    Vector3 builtCom{};
    uint64_t stamp = 0;
    // Pending until the next step.
    btVector3 force{0, 0, 0}, impulse{0, 0, 0}, torque{0, 0, 0}, angularImpulse{0, 0, 0};
    bool hasMovePosition = false, hasMoveRotation = false;
    Vector3 movePosition{};
    Quaternion moveRotation{};
    // Kept while out of the world, handed over on entry.
    btVector3 velocity{0, 0, 0}, angularVelocity{0, 0, 0};
    // Bumped whenever the btRigidBody is made anew (controllers holding it notice).
    uint32_t generation = 0;

    // The Bullet body frame: the object's pose moved to the centre of mass.
    btTransform FrameFromTransform() const;
};

// Which collider a contact point or ray hit means on an object (child index for compounds).
Collider* ColliderOf(const btCollisionObject* o, int childIndex);

// A ray cast against the world, optionally ignoring one body's own colliders (a vehicle's wheels).
bool RayCast(WorldImpl& w, const btVector3& from, const btVector3& to, int layerMask, bool triggers,
             const Rigidbody* ignore, RaycastHit& hit);

// What a vehicle's wheel rays may meet in one physics step: the solid pieces the broadphase holds
// in a box about the first ray of the step (the vehicle's own colliders, triggers and layers off
// the mask left out). Each further ray of that step inside the box tests only these, in the order
// the broadphase would have given them, so the hit is the one a world ray cast finds.
struct NearPieces {
    uint64_t step = ~uint64_t{0};
    btVector3 min{0, 0, 0}, max{0, 0, 0};
    std::vector<btCollisionObject*> objects;
};
bool RayCastNear(WorldImpl& w, const btVector3& from, const btVector3& to, float reach, int layerMask,
                 const Rigidbody* ignore, NearPieces& near, RaycastHit& hit);

btDiscreteDynamicsWorld& BulletOf(WorldImpl& w);
// Joins and leaves pending since the last step, so a body exists before the first step.
void Resolve(WorldImpl& w);
// The Bullet body of a Rigidbody, or nullptr while it is not in a world.
btRigidBody* BodyOf(const Rigidbody& rb);

} // namespace rb::physics_internal
