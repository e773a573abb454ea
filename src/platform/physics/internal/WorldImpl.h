#pragma once
// Private: the state of one physics world. Included by the physics .cpp files only.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/physics/internal/BulletWorld.h"

namespace rb::physics_internal {

// One touching (or overlapping) pair of colliders; a < b by creation serial.
struct Pair {
    uint64_t a = 0, b = 0;
    Collider* ca = nullptr;
    Collider* cb = nullptr;
    Vector3 point{};
    Vector3 normalOnB{}; // from b towards a
    friend bool operator<(const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
    bool SameAs(const Pair& o) const { return a == o.a && b == o.b; }
};

enum class Report { CollisionEnter, TriggerEnter, TriggerStay, TriggerExit };

// One callback due after a step, for both colliders of a pair.
struct Event {
    Report kind;
    Ref<Collider> a, b;
    Vector3 point, normalOnB;
};

// An exit owed to an object whose partner left the world between steps.
struct ExitNote {
    Ref<GameObject> receiver;
    Ref<GameObject> other;
};

struct MeshData {
    std::unique_ptr<btTriangleMesh> triangles;
    std::unique_ptr<btBvhTriangleMeshShape> bvh;
    std::vector<btVector3> points; // for convex hulls on bodies
};

struct Filter : btOverlapFilterCallback {
    WorldImpl* world = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override;
};

// Contact pools sized for a level, which holds a few dozen touching pairs at once (past that,
// Bullet allocates more): its default 4,096 of each are 4 MB written at every start.
inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    return info;
}

struct WorldImpl {
    WorldImpl();
    ~WorldImpl();

    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    // A stand-in child for bodies without solid colliders (they then pair with nothing).
    btSphereShape placeholder{0.05f};

    std::vector<Collider*> colliders; // in the order they joined
    // The colliders standing as their own static objects (in the world, on no body), in the
    // order of colliders, with their transforms: what each step checks for script moves. Made
    // again from colliders before use whenever staticsStale; any join, leave, attach or detach
    // sets it.
    struct StaticEntry {
        Collider* collider;
        ColliderState* state;
        const Transform* transform;
    };
    std::vector<StaticEntry> statics;
    bool staticsStale = true;
    // Each step looks only at the statics under transforms that moved: the transforms of the
    // statics and their ancestors are followed in the runtime's transform moves (in round
    // movesRound), and staticsUnder lists, by a transform's number there, the statics at or under
    // it (by index in statics). A step after listing looks at them all.
    uint64_t movesRound = 0;
    std::vector<std::vector<uint32_t>> staticsUnder; // its room kept between listings
    std::vector<uint32_t> staticsToSync;             // this step's, by index; its room kept between steps
    std::vector<uint64_t> staticSeenAt;              // by index: the step that last put it in staticsToSync
    bool syncAllStatics = true;
    std::vector<Rigidbody*> bodies;
    bool structureDirty = false;
    bool recheckAll = false; // a body joined or left: every collider's owner is worked out again

    std::vector<Pair> contacts, prevContacts, triggers, prevTriggers;
    std::vector<ExitNote> pendingExits;
    // Kept between steps only for their room; empty outside a step.
    std::vector<Event> eventScratch, stayScratch, exitScratch;
    std::vector<MeshData*> meshOrder;
    std::vector<std::pair<std::string, std::unique_ptr<MeshData>>> meshes;

    // Ray-cast vehicles driven on this world by controllers (they step them themselves, each
    // physics step); listed so that the benchmark's bare world can step the same.
    std::vector<btRaycastVehicle*> vehicles;

    bool locked = false; // callbacks running
    uint64_t steps = 0;

    const MeshData* Mesh(const std::string& name);
};

// Joins and leaves (Collider and Rigidbody OnEnable / OnDisable).
void AddCollider(WorldImpl& w, Collider& c);
void RemoveCollider(WorldImpl& w, Collider& c);
void AddBody(WorldImpl& w, Rigidbody& rb);
void RemoveBody(WorldImpl& w, Rigidbody& rb);
void FlushExits(WorldImpl& w);
// Process-wide ignored collider pairs (serials, a < b).
std::vector<std::pair<uint64_t, uint64_t>>& IgnoredPairs();

} // namespace rb::physics_internal
