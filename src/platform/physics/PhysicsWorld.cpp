// The physics world: joins and leaves, transform sync, the step, contact and trigger reports.
//
// Sections:
//   1. Helpers           stamps, poses, groups, meshes
//   2. Shapes            building a collider's Bullet shape from its fields and scale
//   3. Joins and leaves  AddCollider / RemoveCollider / AddBody / RemoveBody, Resolve
//   4. Step              PhysicsWorld::FixedStep
//   5. Reports           collecting pairs and dispatching callbacks
//   6. Ray casts         RayCast, RayCastNear, Physics::Raycast and RaycastSolids
//   7. Bare world        BareBulletWorld (benchmark baseline)
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/internal/WorldImpl.h"

namespace rb {

using namespace physics_internal;

namespace {
// The last world constructed, which Physics::Raycast and RaycastSolids cast into; null when there
// is none. A world being destroyed clears it just if it still names that world, so an older world
// going away does not unseat a newer one.
PhysicsWorld* g_current = nullptr;
constexpr float kContactSlop = 0.01f; // metres: a manifold point this close counts as touching
} // namespace

// ---------------------------------------------------------------------------------------------
// 1. Helpers

namespace physics_internal {

// Filter lets a pair form when both sides accept each other, so keep this table symmetrical: a
// group added to one mask needs its partner added to the other. As it stands, static pieces do not
// meet static ones, kinematic solids meet neither static solids nor each other, and two triggers
// do not meet.
int MaskOf(int group) {
    switch (group) {
    case kStaticSolid:
        return kDynamicSolid | kBodyTrigger;
    case kStaticTrigger:
        return kDynamicSolid | kKinematicSolid;
    case kDynamicSolid:
        return kStaticSolid | kStaticTrigger | kDynamicSolid | kKinematicSolid | kBodyTrigger;
    case kKinematicSolid:
        return kStaticTrigger | kDynamicSolid | kBodyTrigger;
    case kBodyTrigger:
        return kStaticSolid | kDynamicSolid | kKinematicSolid;
    default:
        return 0;
    }
}

// The highest change stamp from the transform up to its root, 0 for null. Compared with a stored
// value it tells in one number whether anything up the chain has changed since, which relies on
// later changes getting higher stamps.
uint64_t ChainStamp(const Transform* t) {
    uint64_t m = 0;
    for (; t; t = t->parent())
        m = std::max(m, t->changeStamp());
    return m;
}

// As ChainStamp, but stop and what lies above it are left out. With the body's transform as stop,
// the body's own motion does not count, just a collider shifting relative to it; a collider on the
// body's own object gives 0.
uint64_t ChainStampUntil(const Transform* t, const Transform* stop) {
    uint64_t m = 0;
    for (; t && t != stop; t = t->parent())
        m = std::max(m, t->changeStamp());
    return m;
}

// A fingerprint of the chain of parents, made from their addresses in order. SyncStatic compares
// it with the stored one to notice that a piece or one of its ancestors has been given a new
// parent.
uint64_t Lineage(const Transform* t) {
    uint64_t h = 1469598103934665603ull;
    for (; t; t = t->parent())
        h = (h ^ reinterpret_cast<uintptr_t>(t)) * 1099511628211ull;
    return h;
}

// One list for all worlds. It must stay sorted, with the lower serial first in each pair, because
// Filter searches it by halves; IgnoreCollision keeps it so.
std::vector<std::pair<uint64_t, uint64_t>>& IgnoredPairs() {
    static std::vector<std::pair<uint64_t, uint64_t>> pairs;
    return pairs;
}

// Bullet puts a body's origin at its centre of mass, so this is the object's pose moved there.
// centerOfMass is in the object's unscaled space and is scaled first: an unturned object at (0, 1,
// 0) with scale 2 and centre (0, -0.25, 0) gives an origin of (0, 0.5, 0). WriteBack goes the
// other way.
btTransform BodyState::FrameFromTransform() const {
    const Transform& t = owner->transform();
    btTransform pose(ToBt(t.rotation()), ToBt(t.position()));
    const Vector3 scaledCom = Vector3::Scale(owner->centerOfMass, t.lossyScale());
    return pose * btTransform(btQuaternion::getIdentity(), ToBt(scaledCom));
}

// Null while the body is out of Bullet's world, even if a btRigidBody has been built for it, as
// between a detached collider and the next Resolve.
btRigidBody* BodyOf(const Rigidbody& rb) {
    const BodyState& s = rb.state();
    return s.inWorld ? s.body.get() : nullptr;
}

// The user index says which type the untyped user pointer holds, so it is checked before either
// cast. On a body, childIndex picks the solid, since RebuildBody adds compound children in the
// order of solids; an index out of range falls back to the first solid. A body with nothing but
// the placeholder gives null.
Collider* ColliderOf(const btCollisionObject* o, int childIndex) {
    if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() != kOwnerBody) return nullptr;
    const BodyState& s = static_cast<Rigidbody*>(o->getUserPointer())->state();
    if (s.solids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(s.solids.size())) return s.solids[childIndex];
    return s.solids.front();
}

// A body's trigger volume is a Bullet object of its own, owned by its collider, so the body is
// looked up through the collider's state. That lets Filter see that the volume and the body's
// solids belong together.
Rigidbody* BodyOfObject(const btCollisionObject* o) {
    if (o->getUserIndex() == kOwnerBody) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kOwnerCollider) return static_cast<Collider*>(o->getUserPointer())->state().body;
    return nullptr;
}

namespace {

// A transform's position(), rotation() and lossyScale() in one walk up its chain, each worked out
// with the same arithmetic in the same order as those three (so the results are the same bits).
struct WorldPose {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
};

// Folds from the transform upwards: a child at local (1, 0, 0) under an unturned parent at (5, 0,
// 0) with scale 2 ends at 2 * 1 + 5 = 7 on x. Keep the order of the products: SyncStatic compares
// this scale with one taken from lossyScale(), and a difference in rounding could read as a
// resize.
WorldPose PoseOf(const Transform& t) {
    WorldPose p{t.localPosition(), t.localRotation(), t.localScale()};
    for (const Transform* up = t.parent(); up; up = up->parent()) {
        const Quaternion r = up->localRotation();
        const Vector3 sc = up->localScale();
        p.position = r * Vector3::Scale(sc, p.position) + up->localPosition();
        p.rotation = r * p.rotation;
        p.scale = Vector3::Scale(sc, p.scale);
    }
    return p;
}

btTransform ColliderPose(const Collider& c, const WorldPose& p) {
    // Most pieces sit on their object's origin: the offset would change nothing but zeros' signs.
    if (c.center == Vector3::zero()) return btTransform(ToBt(p.rotation), ToBt(p.position));
    // The centre is given in the object's own space, so it grows with the object and turns with
    // it: a centre of (0, 1, 0) at scale 2 lies 2 m along the object's own y axis.
    const Vector3 offset = Vector3::Scale(c.center, p.scale);
    return btTransform(ToBt(p.rotation), ToBt(p.position)) *
           btTransform(btQuaternion::getIdentity(), ToBt(offset));
}

btTransform ColliderPose(const Collider& c) {
    return ColliderPose(c, PoseOf(c.transform()));
}

// A mirrored object has negative scale factors, while Bullet's shapes need positive sizes.
Vector3 AbsScale(Vector3 s) {
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Corners go round the edge in order; the two triangles share the diagonal a-c. The order also
// sets the side the face looks to, along (b - a) x (c - a).
void AddQuad(MeshData& m, const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d) {
    m.triangles->addTriangle(a, b, c);
    m.triangles->addTriangle(a, c, d);
}

// Builds a mesh of unit size about the origin, or returns null for an unknown name. It keeps two
// forms: points for the convex hull that bodies and triggers use, and triangles with their search
// tree for static solids. Bullet's tree shape refers to the triangles without copying them, so
// both stay together in MeshData.
std::unique_ptr<MeshData> BuildMesh(const std::string& name) {
    auto m = std::make_unique<MeshData>();
    m->triangles = std::make_unique<btTriangleMesh>();
    const float h = 0.5f;
    auto& p = m->points;
    if (name == "box") {
        for (float x : {-h, h})
            for (float y : {-h, h})
                for (float z : {-h, h})
                    p.emplace_back(x, y, z);
        // v(5) is x = 1, y = 0, z = 1 in that numbering, the corner (0.5, -0.5, 0.5).
        auto v = [&](int i) { return p[static_cast<std::size_t>(i)]; };
        // index = x*4 + y*2 + z
        AddQuad(*m, v(0), v(1), v(3), v(2)); // -x
        AddQuad(*m, v(4), v(6), v(7), v(5)); // +x
        AddQuad(*m, v(0), v(4), v(5), v(1)); // -y
        AddQuad(*m, v(2), v(3), v(7), v(6)); // +y
        AddQuad(*m, v(0), v(2), v(6), v(4)); // -z
        AddQuad(*m, v(1), v(5), v(7), v(3)); // +z
    } else if (name == "plane") {
        p = {{-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}};
        // Taken as p0, p3, p2, p1 so that the face looks up, along +y.
        AddQuad(*m, p[0], p[3], p[2], p[1]);
    } else if (name == "ramp") {
        p = {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}};
        AddQuad(*m, p[0], p[4], p[5], p[1]); // slope
        AddQuad(*m, p[0], p[1], p[2], p[3]); // bottom
        AddQuad(*m, p[3], p[2], p[5], p[4]); // back wall at z = +0.5
        m->triangles->addTriangle(p[0], p[3], p[4]);
        m->triangles->addTriangle(p[1], p[5], p[2]);
    } else if (name == "cylinder" || name == "cone") {
        constexpr int kSides = 16;
        const bool cone = name == "cone";
        std::vector<btVector3> bottom, top;
        // Sixteen corners 22.5 degrees apart on a circle of radius 0.5. The flat sides between
        // them run slightly inside it, at about 0.49 m from the axis in the middle.
        for (int i = 0; i < kSides; ++i) {
            const float a = 2.0f * Mathf::PI * static_cast<float>(i) / kSides;
            bottom.emplace_back(h * std::cos(a), -h, h * std::sin(a));
            top.emplace_back(h * std::cos(a), h, h * std::sin(a));
        }
        const btVector3 tip(0, h, 0), bottomCentre(0, -h, 0), topCentre(0, h, 0);
        for (int i = 0; i < kSides; ++i) {
            const int j = (i + 1) % kSides;
            m->triangles->addTriangle(bottomCentre, bottom[i], bottom[j]);
            if (cone) {
                m->triangles->addTriangle(bottom[i], tip, bottom[j]);
            } else {
                m->triangles->addTriangle(topCentre, top[j], top[i]);
                AddQuad(*m, bottom[i], top[i], top[j], bottom[j]);
            }
        }
        // The cap centres are left out: they lie inside the hull of the rim points and would add
        // nothing to it.
        p = bottom;
        if (cone)
            p.push_back(tip);
        else
            p.insert(p.end(), top.begin(), top.end());
    } else {
        return nullptr;
    }
    // Built at unit size, once for each name in a world; BuildShape wraps it with the collider's
    // scale, so many static pieces can share one tree.
    m->bvh = std::make_unique<btBvhTriangleMeshShape>(m->triangles.get(), true);
    return m;
}

} // namespace

// Looks the mesh up by name and builds it on first use. The vector holds owning pointers, so a
// returned pointer stays good when the vector grows, for as long as this world lives. An unknown
// name gives null and is not stored.
const MeshData* WorldImpl::Mesh(const std::string& name) {
    for (auto& [n, m] : meshes)
        if (n == name) return m.get();
    auto m = BuildMesh(name);
    if (!m) return nullptr;
    meshes.emplace_back(name, std::move(m));
    return meshes.back().second.get();
}

// Bullet asks this when two boxes begin to overlap, not at every step, so a changed answer takes
// effect once the objects are filed again. The tests run from cheap to dear: groups, then one
// shared body, then the ignored pairs. For a body the serials of all its solids are gathered, and
// one ignored pair between the two sides rejects the pair of Bullet objects.
bool Filter::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
        !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
    auto* o0 = static_cast<const btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<const btCollisionObject*>(p1->m_clientObject);
    Rigidbody* b0 = BodyOfObject(o0);
    Rigidbody* b1 = BodyOfObject(o1);
    if (b0 && b0 == b1) return false;
    const auto& ignored = IgnoredPairs();
    if (ignored.empty()) return true;
    auto collect = [](const btCollisionObject* o, std::vector<uint64_t>& out) {
        if (o->getUserIndex() == kOwnerCollider)
            out.push_back(static_cast<Collider*>(o->getUserPointer())->state().serial);
        else if (o->getUserIndex() == kOwnerBody)
            for (Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->state().solids)
                out.push_back(c->state().serial);
    };
    std::vector<uint64_t> s0, s1;
    collect(o0, s0);
    collect(o1, s1);
    for (uint64_t a : s0)
        for (uint64_t b : s1)
            if (std::binary_search(ignored.begin(), ignored.end(), std::pair{std::min(a, b), std::max(a, b)}))
                return false;
    return true;
}

WorldImpl::WorldImpl() {
    filter.world = this;
    world.getPairCache()->setOverlapFilterCallback(&filter);
    // With this off, Bullet leaves the boxes of sleeping objects alone at each step. Whoever moves
    // a static piece must therefore file its box again, which MoveStaticBox does.
    world.setForceUpdateAllAabbs(false);
    world.setGravity(ToBt(Physics::gravity));
}

WorldImpl::~WorldImpl() {
    // Colliders and rigidbodies can outlive the world, so each is cut loose from it here: taken
    // out of Bullet, its world pointer cleared, its colliders marked dirty. One that later joins
    // another world is built anew there.
    for (Collider* c : colliders) {
        ColliderState& s = c->state();
        if (s.objectInWorld) world.removeCollisionObject(s.object.get());
        s.objectInWorld = false;
        s.world = nullptr;
        s.body = nullptr;
        s.object.reset();
        s.shape.reset(); // may wrap one of this world's meshes
        s.shapeChild.reset();
        s.dirty = true;
    }
    for (Rigidbody* rb : bodies) {
        BodyState& s = rb->state();
        if (s.inWorld) world.removeRigidBody(s.body.get());
        s.inWorld = false;
        s.world = nullptr;
        s.solids.clear();
        s.triggers.clear();
        if (s.compound)
            while (s.compound->getNumChildShapes() > 0)
                s.compound->removeChildShapeByIndex(s.compound->getNumChildShapes() - 1);
    }
}

// ---------------------------------------------------------------------------------------------
// 2. Shapes

namespace {

// Replaces the collider's shape, freeing the old one first, so whatever Bullet object used that
// shape must already be out of the world. onBody matters to mesh colliders alone, which then take
// a hull instead of triangles.
void BuildShape(WorldImpl& w, ColliderState& s, bool onBody) {
    Collider& c = *s.owner;
    const Vector3 scale = AbsScale(c.transform().lossyScale());
    s.shape.reset();
    s.shapeChild.reset();
    // Kept with its signs, unlike the sizes below, because SyncStatic compares it with the signed
    // scale from PoseOf.
    s.builtScale = c.transform().lossyScale();
    s.trigger = c.isTrigger;
    // A millimetre at least, so that a zero size or scale still gives Bullet a shape with some
    // extent.
    auto atLeast = [](float v) { return std::max(v, 1e-3f); };
    switch (c.shapeKind()) {
    case ColliderShape::Box: {
        const Vector3 half = Vector3::Scale(static_cast<BoxCollider&>(c).size, scale) * 0.5f;
        s.shape = std::make_unique<btBoxShape>(btVector3(atLeast(half.x), atLeast(half.y), atLeast(half.z)));
        break;
    }
    case ColliderShape::Sphere: {
        // A ball cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3, 2)
        // becomes 1.5.
        const float r = static_cast<SphereCollider&>(c).radius * std::max({scale.x, scale.y, scale.z});
        s.shape = std::make_unique<btSphereShape>(atLeast(r));
        break;
    }
    case ColliderShape::Capsule: {
        auto& cap = static_cast<CapsuleCollider&>(c);
        // The clamp also keeps the scale lookup below within the three axes, whatever number a
        // scene file holds.
        const int axis = std::clamp(cap.direction, 0, 2);
        const float along = scale[axis];
        const float across = axis == 0
                                 ? std::max(scale.y, scale.z)
                                 : (axis == 1 ? std::max(scale.x, scale.z) : std::max(scale.x, scale.y));
        const float r = atLeast(cap.radius * across);
        // height runs from tip to tip, while Bullet wants the straight part between the two caps.
        // Radius 0.5 and height 2 along y under scale (1, 2, 1) give r = 0.5 and a straight part
        // of 2 * 2 - 1 = 3. Once the caps take up the whole height it is 0, which leaves a ball.
        const float cylinder = std::max(0.0f, cap.height * along - 2.0f * r);
        if (axis == 0)
            s.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
        else if (axis == 1)
            s.shape = std::make_unique<btCapsuleShape>(r, cylinder);
        else
            s.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
        break;
    }
    case ColliderShape::Mesh: {
        auto& mc = static_cast<MeshCollider&>(c);
        const MeshData* mesh = w.Mesh(mc.mesh);
        if (!mesh) {
            Debug::LogError("MeshCollider on " + c.gameObject().name() + ": unknown mesh \"" + mc.mesh +
                            "\"; it collides as a box");
            mesh = w.Mesh("box");
        }
        const btVector3 sc(atLeast(scale.x), atLeast(scale.y), atLeast(scale.z));
        if (onBody || c.isTrigger) {
            // Bodies and trigger volumes take the mesh's convex hull: triangle soups neither move
            // nor have an inside.
            auto hull = std::make_unique<btConvexHullShape>();
            // The false puts off working out the bounds at each point; the call after the loop
            // does it once for all of them.
            for (const btVector3& p : mesh->points)
                hull->addPoint(p * sc, false);
            hull->recalcLocalAabb();
            s.shape = std::move(hull);
        } else {
            s.shape = std::make_unique<btScaledBvhTriangleMeshShape>(mesh->bvh.get(), sc);
        }
        break;
    }
    }
    // The radius of a ball about the shape's origin that holds it at any turn. MoveStaticBox uses
    // it for its quick test and for the limit on a room's size.
    s.motionDisc = s.shape->getAngularMotionDisc();
}

// Takes a collider out of Bullet but leaves it in the world's list, ready to be built again. A
// collider on a body is part of the body's compound, so the whole body comes out too and is marked
// for a rebuild. s.body stays set; callers change it afterwards.
void DetachCollider(WorldImpl& w, ColliderState& s) {
    w.staticsStale = true;
    if (s.objectInWorld) w.world.removeCollisionObject(s.object.get());
    s.objectInWorld = false;
    if (s.body) {
        BodyState& b = s.body->state();
        b.dirty = true;
        w.structureDirty = true;
        // Drop the compound's children now: the shape may go before the next rebuild.
        if (b.inWorld) {
            // Saved before the body leaves, so that RebuildBody can give them back. When several
            // colliders of one body are detached in a row, the later calls find it out of the
            // world and keep what was saved first.
            b.velocity = b.body->getLinearVelocity();
            b.angularVelocity = b.body->getAngularVelocity();
            w.world.removeRigidBody(b.body.get());
            b.inWorld = false;
        }
        if (b.compound)
            while (b.compound->getNumChildShapes() > 0)
                b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
        // This shifts the places of the solids behind it, so their childIndex is out of date until
        // the rebuild that b.dirty asks for numbers them again.
        std::erase(b.solids, s.owner);
        std::erase(b.triggers, s.owner);
    }
    s.childIndex = -1;
}

// Files a collider without a body as a Bullet object of its own. The collider must be detached
// first, as Resolve does: the old shape and object are freed here.
void AttachStatic(WorldImpl& w, ColliderState& s) {
    Collider& c = *s.owner;
    BuildShape(w, s, false);
    s.object = std::make_unique<btCollisionObject>();
    s.object->setCollisionShape(s.shape.get());
    s.object->setUserPointer(&c);
    s.object->setUserIndex(kOwnerCollider);
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (s.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    s.object->setCollisionFlags(flags);
    s.object->setWorldTransform(ColliderPose(c));
    // Static pieces sleep: with forced AABB updates off they cost nothing per step.
    s.object->forceActivationState(ISLAND_SLEEPING);
    const int group = s.trigger ? kStaticTrigger : kStaticSolid;
    w.world.addCollisionObject(s.object.get(), group, MaskOf(group));
    s.objectInWorld = true;
    w.staticsStale = true;
    // A freshly filed piece has its exact box and no remembered pose, so its first move gets a
    // room, and its first SyncStatic works out the whole pose.
    s.hasRoom = false;
    s.posed = false;
    s.stamp = ChainStamp(&c.transform());
    s.lineage = Lineage(&c.transform());
}

// The nearest body wins, beginning with the collider's own object. A Rigidbody that has not joined
// this world is passed over and the search goes on above it.
Rigidbody* FindBody(WorldImpl& w, Collider& c) {
    for (Transform* t = &c.transform(); t; t = t->parent())
        if (auto* rb = t->gameObject().GetComponent<Rigidbody>(); rb && rb->state().world == &w) return rb;
    return nullptr;
}

// A body without solids has just the placeholder as its shape, so it gets a made-up inertia that
// lets torques turn it: a mass of 2 gives 0.2 about each axis.
btVector3 InertiaOf(BodyState& b, float mass) {
    btVector3 inertia(0, 0, 0);
    if (b.solids.empty())
        inertia = btVector3(0.1f, 0.1f, 0.1f) * mass;
    else
        b.compound->calculateLocalInertia(mass, inertia);
    return inertia;
}

// A factor of 0 on an axis makes Bullet drop later pushes along or about it, but leaves the
// velocity already there. That is why both velocities are multiplied by the factors as well.
void ApplyFactors(BodyState& b, RigidbodyConstraints k) {
    using RC = RigidbodyConstraints;
    btVector3 lin(HasAny(k, RC::FreezePositionX) ? 0.f : 1.f, HasAny(k, RC::FreezePositionY) ? 0.f : 1.f,
                  HasAny(k, RC::FreezePositionZ) ? 0.f : 1.f);
    btVector3 ang(HasAny(k, RC::FreezeRotationX) ? 0.f : 1.f, HasAny(k, RC::FreezeRotationY) ? 0.f : 1.f,
                  HasAny(k, RC::FreezeRotationZ) ? 0.f : 1.f);
    b.body->setLinearFactor(lin);
    b.body->setAngularFactor(ang);
    b.body->setLinearVelocity(b.body->getLinearVelocity() * lin);
    b.body->setAngularVelocity(b.body->getAngularVelocity() * ang);
    // Pushes given to the body before this step (a controller's torque) were weighed by the old
    // factors: weighed again by the new ones, or they would turn a frozen axis for good, since
    // nothing on a frozen axis ever takes its velocity away.
    const btVector3 force = b.body->getTotalForce(), torque = b.body->getTotalTorque();
    // Bullet weighs a force by the factors as it is added, so the sums are cleared and added again
    // now that the new factors are set.
    b.body->clearForces();
    b.body->applyCentralForce(force);
    b.body->applyTorque(torque);
    b.builtConstraints = k;
}

// Builds the body's compound, trigger volumes and mass again from its colliders and fields. It
// picks the colliders whose state names this body, so Resolve must have settled those first. The
// body leaves Bullet's world for the work and joins again at the end, which also files it under
// the right group and has its pairs filtered anew.
void RebuildBody(WorldImpl& w, Rigidbody& rb) {
    BodyState& b = rb.state();
    b.dirty = false;
    if (!b.body) {
        b.compound = std::make_unique<btCompoundShape>(false);
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&rb);
        b.body->setUserIndex(kOwnerBody);
        // Counts the btRigidBody objects made, not the rebuilds: a rebuild keeps the same object,
        // so pointers to it stay good.
        ++b.generation;
    }
    // If DetachCollider has already taken the body out, the velocities it saved stand and are not
    // read again.
    if (b.inWorld) {
        b.velocity = b.body->getLinearVelocity();
        b.angularVelocity = b.body->getAngularVelocity();
        w.world.removeRigidBody(b.body.get());
        b.inWorld = false;
    }
    while (b.compound->getNumChildShapes() > 0)
        b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    // The loop below replaces these objects, which frees the old ones, so they have to leave the
    // world first.
    for (Collider* c : b.triggers) {
        ColliderState& s = c->state();
        if (s.objectInWorld) w.world.removeCollisionObject(s.object.get());
        s.objectInWorld = false;
    }
    b.solids.clear();
    b.triggers.clear();

    const btTransform frame = b.FrameFromTransform();
    // Poses are stored relative to the centre of mass, so that frame * localToBody gives back the
    // collider's world pose. For an unturned, unscaled body with its centre of mass at (0, -0.5,
    // 0), a collider on the object's origin sits at (0, 0.5, 0) in the compound.
    const btTransform toBody = frame.inverse();
    for (Collider* c : w.colliders) {
        ColliderState& s = c->state();
        if (s.body != &rb) continue;
        BuildShape(w, s, true);
        s.localToBody = toBody * ColliderPose(*c);
        s.stamp = ChainStampUntil(&c->transform(), &rb.transform());
        // Bullet's switch for contacts without a push belongs to a whole object, not to one child
        // of a compound. A trigger on a body is therefore filed apart and carried along by
        // PlaceBodyTriggers.
        if (s.trigger) {
            s.object = std::make_unique<btCollisionObject>();
            s.object->setCollisionShape(s.shape.get());
            s.object->setUserPointer(c);
            s.object->setUserIndex(kOwnerCollider);
            s.object->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT |
                                        btCollisionObject::CF_NO_CONTACT_RESPONSE);
            s.object->setWorldTransform(frame * s.localToBody);
            s.object->forceActivationState(DISABLE_DEACTIVATION);
            w.world.addCollisionObject(s.object.get(), kBodyTrigger, MaskOf(kBodyTrigger));
            s.objectInWorld = true;
            b.triggers.push_back(c);
        } else {
            // The same number indexes solids and the compound's children; ColliderOf counts on
            // that to turn a child index from a contact or ray into a collider.
            s.childIndex = static_cast<int>(b.solids.size());
            b.compound->addChildShape(s.localToBody, s.shape.get());
            b.solids.push_back(c);
        }
    }
    // Keeps the compound from being empty. The mask of 0 given at the end keeps this placeholder
    // from meeting anything.
    if (b.solids.empty()) b.compound->addChildShape(btTransform::getIdentity(), &w.placeholder);

    const bool kinematic = rb.isKinematic;
    // Bullet takes a mass of 0 to mean a fixed body, so a dynamic one gets at least a tenth of a
    // gram.
    const float mass = std::max(rb.mass, 1e-4f);
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (kinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        b.body->setMassProps(mass, InertiaOf(b, mass));
    }
    // Written after setMassProps on purpose: that call marks a body of mass 0 as static, and
    // Bullet puts static bodies to sleep when they join. The flags read earlier lack that mark, so
    // a kinematic body stays kinematic.
    b.body->setCollisionFlags(flags);
    // Without this flag the world's gravity would be given to the body when it joins;
    // PrepareBodies sets gravity for each body from useGravity instead.
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->updateInertiaTensor();
    // Bullet's own damping is off because PrepareBodies applies drag and angularDrag itself.
    b.body->setDamping(0, 0);
    b.body->setWorldTransform(frame);
    b.body->setInterpolationWorldTransform(frame);
    if (kinematic) {
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        b.body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    } else {
        b.body->setLinearVelocity(b.velocity);
        b.body->setAngularVelocity(b.angularVelocity);
    }
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    ApplyFactors(b, rb.constraints);
    // Fast bodies sweep a sphere between steps rather than pass through thin pieces.
    btVector3 mn, mx;
    b.compound->getAabb(btTransform::getIdentity(), mn, mx);
    // A quarter of the box's diagonal. A cube of 1 m has a diagonal of about 1.73, so it sweeps
    // once it moves more than about 0.43 m in a step, with a ball of radius about 0.22.
    const float size = (mx - mn).length() * 0.25f;
    b.body->setCcdMotionThreshold(std::max(0.05f, size));
    b.body->setCcdSweptSphereRadius(std::max(0.05f, size * 0.5f));
    const int group = kinematic ? kKinematicSolid : kDynamicSolid;
    w.world.addRigidBody(b.body.get(), group, b.solids.empty() ? 0 : MaskOf(group));
    b.inWorld = true;
    b.builtKinematic = kinematic;
    // The field as it stands, not the clamped mass, so that PrepareBodies compares like with like
    // and does not set the mass again at each step for a field below the floor.
    b.builtMass = rb.mass;
    b.builtCom = rb.centerOfMass;
    b.stamp = ChainStamp(&rb.transform());
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 3. Joins and leaves

void AddCollider(WorldImpl& w, Collider& c) {
    // Just queues the collider: shape and Bullet object are made at the next Resolve, which also
    // looks for its body. A collider already in a world is left alone, so a second call does
    // nothing.
    ColliderState& s = c.state();
    if (s.world) return;
    s.world = &w;
    s.dirty = true;
    s.body = nullptr;
    w.colliders.push_back(&c);
    w.staticsStale = true;
    w.structureDirty = true;
}

namespace {

// Reports about a collider go to its own object and to its body's object. When the two are the
// same the second slot is null, so that object is not told twice.
void Receivers(const Collider& c, GameObject* out[2]) {
    out[0] = &c.gameObject();
    Rigidbody* b = c.state().body;
    out[1] = b && &b->gameObject() != out[0] ? &b->gameObject() : nullptr;
}

// A leaving collider will be missing from the next step's lists, so the exits for its trigger
// pairs are noted now, for the receivers on both sides. Its pairs are then dropped from the
// previous step's lists: Compare would otherwise report the exit again, from a collider that may
// be gone. Contacts have no exit report, so those pairs are simply dropped.
void OweExits(WorldImpl& w, Collider& leaving) {
    const uint64_t id = leaving.state().serial;
    for (const Pair& p : w.prevTriggers) {
        if (p.a != id && p.b != id) continue;
        Collider* other = p.a == id ? p.cb : p.ca;
        GameObject* mine[2];
        GameObject* theirs[2];
        Receivers(*other, theirs);
        Receivers(leaving, mine);
        for (GameObject* r : theirs)
            if (r) w.pendingExits.push_back({r, &leaving.gameObject()});
        for (GameObject* r : mine)
            if (r) w.pendingExits.push_back({r, &other->gameObject()});
    }
    auto involves = [id](const Pair& p) { return p.a == id || p.b == id; };
    std::erase_if(w.prevTriggers, involves);
    std::erase_if(w.prevContacts, involves);
}

} // namespace

void RemoveCollider(WorldImpl& w, Collider& c) {
    ColliderState& s = c.state();
    if (s.world != &w) return;
    // Comes first because Receivers still needs s.body, which is cleared below.
    OweExits(w, c);
    DetachCollider(w, s);
    s.object.reset();
    s.body = nullptr;
    s.world = nullptr;
    std::erase(w.colliders, &c);
    w.staticsStale = true;
    // An object going for good cannot be handed over at the next step, so its exits go now.
    if (!w.locked && (c.destroyQueued() || c.gameObject().destroyQueued())) FlushExits(w);
}

void AddBody(WorldImpl& w, Rigidbody& rb) {
    BodyState& s = rb.state();
    if (s.world) return;
    s.world = &w;
    s.dirty = true;
    w.bodies.push_back(&rb);
    w.structureDirty = true;
    // A new body can take over colliders that were static or belonged to a body further up, so
    // each collider looks for its body again.
    w.recheckAll = true;
}

void RemoveBody(WorldImpl& w, Rigidbody& rb) {
    BodyState& s = rb.state();
    if (s.world != &w) return;
    // The velocities are kept in the state, so a body that joins again carries on with them.
    if (s.inWorld) {
        s.velocity = s.body->getLinearVelocity();
        s.angularVelocity = s.body->getAngularVelocity();
        w.world.removeRigidBody(s.body.get());
        s.inWorld = false;
    }
    // Walks the world's list rather than s.solids, because DetachCollider erases from solids as it
    // goes. Each collider is marked dirty with no body; the next Resolve puts it under another
    // body or makes it static.
    for (Collider* c : w.colliders) {
        ColliderState& cs = c->state();
        if (cs.body != &rb) continue;
        DetachCollider(w, cs);
        cs.body = nullptr;
        cs.dirty = true;
    }
    s.solids.clear();
    s.triggers.clear();
    s.world = nullptr;
    std::erase(w.bodies, &rb);
    w.structureDirty = true;
    w.recheckAll = true;
}

// Brings Bullet in line with the joins, leaves and switches noted since the last call. Colliders
// are settled first, since both a collider's old body (in DetachCollider) and its new one are
// marked dirty on the way; the bodies are rebuilt after that, each once, however many of its
// colliders changed.
void Resolve(WorldImpl& w) {
    if (!w.structureDirty) return;
    w.structureDirty = false;
    const bool all = w.recheckAll;
    w.recheckAll = false;
    for (Collider* c : w.colliders) {
        ColliderState& s = c->state();
        if (!all && !s.dirty) continue;
        Rigidbody* nb = FindBody(w, *c);
        // A full recheck does not mean a full rebuild: a collider that finds the same body and is
        // not dirty stays as it is.
        if (nb == s.body && !s.dirty) continue;
        DetachCollider(w, s);
        s.dirty = false;
        s.body = nb;
        if (nb)
            nb->state().dirty = true;
        else
            AttachStatic(w, s);
    }
    for (Rigidbody* rb : w.bodies)
        if (rb->state().dirty) RebuildBody(w, *rb);
}

btDiscreteDynamicsWorld& BulletOf(WorldImpl& w) {
    return w.world;
}

} // namespace physics_internal

// ---------------------------------------------------------------------------------------------
// 4. Step

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<WorldImpl>()) {
    g_current = this;
}

PhysicsWorld::~PhysicsWorld() {
    if (g_current == this) g_current = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() {
    return g_current;
}

uint64_t PhysicsWorld::stepCount() const {
    return impl_->steps;
}

std::size_t PhysicsWorld::objectCount() const {
    return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

namespace {

// Pieces that scripts move every step (pendulums, turning bars, hammers, spinning coins) would
// otherwise be filed again in the broadphase, and searched for new pairs, at every step. Their box
// gets some room to spare (half the piece's size per axis, 0.25 to 2 m) and is filed again only
// when the piece leaves it: pairs may form a little earlier, while contacts still come from the
// shapes alone. A piece leaving its room keeps the old room in the new one while the two together
// stay within kRoomReach of the piece's size: whatever swings, spins or circles sweeps a bounded
// space, so its room soon holds all of it and Bullet files it with the pieces that never move
// (each filing also moves it between Bullet's two trees and searches both for pairs). A piece
// that travels on outgrows that and starts a fresh room there.
constexpr btScalar kRoomReach = 10.0f; // metres, beyond twice the piece's own span per axis
// Bullet moves a piece it has not seen move for two steps over to its tree of fixed pieces, and
// then spends the next steps re-balancing that tree; a piece that still travels is soon filed
// again and taken back out. A piece filed again within the last kKeepMoving steps stays among
// the moving ones while it moves: its room is filed a hair wider than asked (kFiledGive), so
// showing Bullet the room itself at every step reads as a move within the box Bullet already
// has, which costs Bullet no search.
constexpr uint64_t kKeepMoving = 64;
constexpr btScalar kFiledGive = 1e-3f; // metres

bool Holds(const ColliderState& s, const btVector3& mn, const btVector3& mx) {
    return mn.x() >= s.roomMin.x() && mn.y() >= s.roomMin.y() && mn.z() >= s.roomMin.z() &&
           mx.x() <= s.roomMax.x() && mx.y() <= s.roomMax.y() && mx.z() <= s.roomMax.z();
}

// Files the box of a static piece after its world transform has been set. Three outcomes: still
// inside its room, a room widened to take in the new place, or a fresh room.
void MoveStaticBox(WorldImpl& w, ColliderState& s) {
    btBroadphaseInterface* broadphase = w.world.getBroadphase();
    btBroadphaseProxy* proxy = s.object->getBroadphaseHandle();
    // Bullet pads every box it files by its contact threshold, for contacts about to start.
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold,
                              gContactBreakingThreshold);
    bool inside = false;
    btVector3 mn, mx;
    if (s.hasRoom) {
        // The ball the piece fits in however it is turned holds its box, so mostly that alone
        // (with a centimetre for rounding) shows the piece still inside.
        const btVector3& at = s.object->getWorldTransform().getOrigin();
        const btScalar r = s.motionDisc + 0.01f;
        inside = Holds(s, at - threshold - btVector3(r, r, r), at + threshold + btVector3(r, r, r));
    }
    // A long thin piece can fail the ball test while its real box is still inside, so the exact
    // box decides before anything is filed.
    if (!inside) {
        s.object->getCollisionShape()->getAabb(s.object->getWorldTransform(), mn, mx);
        mn -= threshold;
        mx += threshold;
        inside = s.hasRoom && Holds(s, mn, mx);
    }
    if (inside) {
        // Once kKeepMoving steps have passed without a new filing these calls stop, and Bullet is
        // free to move the piece to its tree of fixed pieces.
        if (w.steps - s.filedAt < kKeepMoving)
            broadphase->setAabb(proxy, s.roomMin, s.roomMax, w.world.getDispatcher());
        return;
    }
    // Half the box per axis on each side, within limits: a cube of 1 m gets about 0.5 m and so a
    // room about 2 m wide, a coin 0.1 m thick gets 0.25 m along that axis, and a bar 10 m long
    // gets 2 m.
    btVector3 pad = (mx - mn) * 0.5f;
    for (int i = 0; i < 3; ++i)
        pad[i] = std::clamp<btScalar>(pad[i], 0.25f, 2.0f);
    btVector3 lo = mn - pad, hi = mx + pad;
    if (s.hasRoom) {
        btVector3 ulo = lo, uhi = hi;
        ulo.setMin(s.roomMin);
        uhi.setMax(s.roomMax);
        bool bounded = true;
        // For a cube of 1 m the ball's radius is about 0.87, so old and new room may be joined up
        // to about 4 * 0.87 + 10 = 13.5 m per axis.
        for (int i = 0; i < 3; ++i)
            bounded = bounded && uhi[i] - ulo[i] <= 4.0f * s.motionDisc + kRoomReach;
        if (bounded) {
            lo = ulo;
            hi = uhi;
        }
    }
    s.roomMin = lo;
    s.roomMax = hi;
    s.hasRoom = true;
    s.filedAt = w.steps;
    const btVector3 give(kFiledGive, kFiledGive, kFiledGive);
    broadphase->setAabb(proxy, s.roomMin - give, s.roomMax + give, w.world.getDispatcher());
}

// Follows, in the runtime's transform moves, the transforms of the statics and their ancestors,
// each under the number listing the statics at or under it.
void ListStatics(WorldImpl& w, TransformMoves* moves) {
    w.staticsStale = false;
    w.statics.clear();
    for (Collider* c : w.colliders) {
        ColliderState& s = c->state();
        if (s.objectInWorld && !s.body) w.statics.push_back({c, &s, &c->transform()});
    }
    // 0 means not taken yet: SyncStatics marks with the step count plus one, which starts at 1.
    w.staticSeenAt.assign(w.statics.size(), 0);
    w.staticsToSync.reserve(w.statics.size());
    // Moves made before a transform was followed are not on record, so the first pass after a new
    // listing looks at all the pieces.
    w.syncAllStatics = true;
    if (!moves) return; // stepped outside a runtime: every step looks at them all
    // The round number is kept so that SyncStatics can tell when the record has been restarted
    // since, which makes the numbers stored here useless and calls for a new listing.
    w.movesRound = moves->Restart();
    for (uint32_t i = 0; i < w.statics.size(); ++i) {
        for (const Transform* t = w.statics[i].transform; t; t = t->parent()) {
            if (!moves->following(*t)) {
                const uint32_t k = moves->Follow(*t);
                // Lists are left over from earlier listings and used again with their room; a
                // transform met for the first time in this listing has its list emptied. Two
                // pieces 0 and 1 under one parent give the parent the list {0, 1}.
                if (k == w.staticsUnder.size()) w.staticsUnder.emplace_back();
                w.staticsUnder[k].clear();
            }
            w.staticsUnder[moves->numberOf(*t)].push_back(i);
        }
    }
    // A transform carrying only balls about its own origin (spinning coins) moves none of them by
    // turning. (A ball's centre or trigger switch set by a script is taken, as for every static
    // piece, when the piece next moves.)
    for (uint32_t k = 0; k < moves->followedCount(); ++k) {
        const Transform* owner = moves->followed(k);
        // One piece that a turn would move is enough: a box, a ball on a child object, or a ball
        // away from its object's origin.
        bool turnsMatter = false;
        for (uint32_t i : w.staticsUnder[k]) {
            const WorldImpl::StaticEntry& e = w.statics[i];
            turnsMatter = turnsMatter || e.transform != owner || e.collider->center != Vector3::zero() ||
                          e.state->shape->getShapeType() != SPHERE_SHAPE_PROXYTYPE;
        }
        moves->Follow(*owner, turnsMatter);
    }
}

// Brings one static piece's Bullet object to where its transform now puts it.
void SyncStatic(WorldImpl& w, const WorldImpl::StaticEntry& e) {
    Collider* c = e.collider;
    ColliderState& s = *e.state;
    const Transform& t = *e.transform;
    // The ancestors' stamp is taken apart from the piece's own, so that a change of its own can be
    // told from one above it.
    const uint64_t above = ChainStamp(t.parent());
    const uint64_t stamp = std::max(t.changeStamp(), above);
    if (stamp == s.stamp) return;
    s.stamp = stamp;
    if (c->isTrigger != s.trigger) {
        // Switched: built again at the next Resolve.
        s.dirty = true;
        w.structureDirty = true;
        return;
    }
    // Holds when an earlier pass has stored the pose, nothing above has changed since, and the
    // piece's place stamp is the same, which leaves its own turn as the change.
    const bool turnOnly = s.posed && above == s.aboveStamp && t.placeStamp() == s.placeStamp;
    // A ball turning about its own centre (a spinning coin) is the same ball: Bullet keeps
    // the pose it has, and its box stays as it is.
    if (turnOnly && c->center == Vector3::zero() && s.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) return;
    WorldPose worldPose;
    if (turnOnly) {
        // Only its own turn changed (a spinning coin, a turning bar): where it is and its
        // scale come out as before, bit for bit; the world turn is folded up the chain as
        // PoseOf does.
        worldPose = {s.posedPosition, t.localRotation(), s.posedScale};
        for (const Transform* up = t.parent(); up; up = up->parent())
            worldPose.rotation = up->localRotation() * worldPose.rotation;
    } else {
        // A body appearing on an ancestor is caught by the full recheck its joining asks for;
        // only a new parent can put a piece under a body that was already there.
        const uint64_t lineage = Lineage(&t);
        const bool reparented = lineage != s.lineage;
        s.lineage = lineage;
        // Its new ancestors are watched from the next listing on.
        if (reparented) w.staticsStale = true;
        worldPose = PoseOf(t);
        // Cleared until the new pose is stored below, so that the early return leaves no stale
        // pose for a later turnOnly pass to use.
        s.posed = false;
        if (worldPose.scale != s.builtScale || (reparented && FindBody(w, *c) != nullptr)) {
            // Resized or now under a body: built again at the next Resolve.
            s.dirty = true;
            w.structureDirty = true;
            return;
        }
        s.posed = true;
        s.posedPosition = worldPose.position;
        s.posedScale = worldPose.scale;
        s.aboveStamp = above;
        s.placeStamp = t.placeStamp();
    }
    const btTransform pose = ColliderPose(*c, worldPose);
    // A reference into the Bullet object, so sameSpace must be worked out before
    // setWorldTransform: afterwards it would compare the new pose with itself.
    const btTransform& was = s.object->getWorldTransform();
    // A sphere turned about its centre by its parents covers the same space too.
    const bool sameSpace =
        pose.getOrigin() == was.getOrigin() &&
        (pose.getBasis() == was.getBasis() || s.shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE);
    s.object->setWorldTransform(pose);
    if (!sameSpace) MoveStaticBox(w, s);
}

// Moves the static pieces whose transforms have changed since the last step. With a runtime, its
// record of moves names the transforms that matter; without one, or right after a listing, every
// listed piece is looked at. It ends with Resolve, so that pieces found resized, switched or put
// under a body are rebuilt before Bullet steps.
void SyncStatics(WorldImpl& w) {
    Runtime* runtime = Runtime::TryCurrent();
    TransformMoves* moves = runtime ? &runtime->transformMoves() : nullptr;
    if (w.staticsStale || (moves && moves->round() != w.movesRound)) ListStatics(w, moves);
    if (w.syncAllStatics) {
        w.syncAllStatics = !moves;
        if (moves) moves->Clear();
        for (const WorldImpl::StaticEntry& e : w.statics)
            SyncStatic(w, e);
    } else {
        // In the order of the list, as a pass over all of them would take them.
        const uint64_t mark = w.steps + 1;
        w.staticsToSync.clear();
        for (uint32_t k : moves->moved())
            for (uint32_t i : w.staticsUnder[k])
                if (w.staticSeenAt[i] != mark) {
                    w.staticSeenAt[i] = mark;
                    w.staticsToSync.push_back(i);
                }
        moves->Clear();
        std::sort(w.staticsToSync.begin(), w.staticsToSync.end());
        for (uint32_t i : w.staticsToSync)
            SyncStatic(w, w.statics[i]);
    }
    Resolve(w);
}

// Trigger volumes are not part of the body in Bullet, so they are set to its frame here and their
// boxes filed at once.
void PlaceBodyTriggers(WorldImpl& w, BodyState& b) {
    const btTransform& frame = b.body->getWorldTransform();
    for (Collider* c : b.triggers) {
        ColliderState& s = c->state();
        s.object->setWorldTransform(frame * s.localToBody);
        w.world.updateSingleAabb(s.object.get());
    }
}

// Brings each body up to date before Bullet steps. The order counts: rebuild first, then moves
// made through the transform, then moves asked of the body, then mass, factors, gravity, drag and
// pushes, which need the settled body.
void PrepareBodies(WorldImpl& w, float dt) {
    const btVector3 gravity = ToBt(Physics::gravity);
    for (Rigidbody* rb : w.bodies) {
        BodyState& b = rb->state();
        if (!b.inWorld) continue;
        // What changes the compound or the kind of body needs a rebuild: kinematic or centre of
        // mass changed, a collider shifted relative to the body, or a trigger switch flipped. Mass
        // and constraints are set in place further down.
        bool rebuild = rb->isKinematic != b.builtKinematic || rb->centerOfMass != b.builtCom;
        for (Collider* c : b.solids)
            rebuild = rebuild || ChainStampUntil(&c->transform(), &rb->transform()) != c->state().stamp ||
                      c->isTrigger != c->state().trigger;
        for (Collider* c : b.triggers)
            rebuild = rebuild || ChainStampUntil(&c->transform(), &rb->transform()) != c->state().stamp ||
                      c->isTrigger != c->state().trigger;
        if (rebuild) {
            if (rb->isKinematic && !b.builtKinematic) {
                // Becoming kinematic stops the body where it is.
                b.body->setLinearVelocity(btVector3(0, 0, 0));
                b.body->setAngularVelocity(btVector3(0, 0, 0));
            }
            RebuildBody(w, *rb);
        }
        const uint64_t stamp = ChainStamp(&rb->transform());
        // WriteBack and RebuildBody store the stamp after their own changes, so a difference here
        // means that something else moved the object or an ancestor. The body is then put at the
        // new place without sweeping there.
        if (stamp != b.stamp) {
            b.stamp = stamp;
            const btTransform frame = b.FrameFromTransform();
            b.body->setWorldTransform(frame);
            // Bullet works out a kinematic body's velocity from the gap between its interpolation
            // pose and its present one. The old pose is therefore left for kinematic bodies, so
            // that they push what they run into.
            if (!rb->isKinematic) b.body->setInterpolationWorldTransform(frame);
            PlaceBodyTriggers(w, b);
        }
        // Comes after the transform check, so a move asked of the body wins over one made through
        // the transform before the same step. WriteBack clears both flags.
        if (b.hasMovePosition || b.hasMoveRotation) {
            btTransform frame = b.body->getWorldTransform();
            const btVector3 com = frame.getBasis() * ToBt(rb->centerOfMass);
            btVector3 origin = frame.getOrigin() - com;
            btQuaternion rot = frame.getRotation();
            if (b.hasMovePosition) origin = ToBt(b.movePosition);
            if (b.hasMoveRotation) rot = ToBt(b.moveRotation.normalized());
            frame.setRotation(rot);
            frame.setOrigin(origin + frame.getBasis() * ToBt(rb->centerOfMass));
            b.body->setWorldTransform(frame);
            if (!rb->isKinematic) b.body->setInterpolationWorldTransform(frame);
        }
        if (rb->isKinematic) {
            // Pushes on a kinematic body are thrown away, or they would pile up and all act at
            // once when it turns dynamic.
            b.force = b.impulse = b.torque = b.angularImpulse = btVector3(0, 0, 0);
            continue;
        }
        if (rb->mass != b.builtMass) {
            const float mass = std::max(rb->mass, 1e-4f);
            b.body->setMassProps(mass, InertiaOf(b, mass));
            b.body->updateInertiaTensor();
            b.builtMass = rb->mass;
        }
        if (rb->constraints != b.builtConstraints) ApplyFactors(b, rb->constraints);
        // Set at each step because Physics::gravity may change at any time, and after the mass
        // because Bullet stores gravity as a force worked out from the mass at the time of the
        // call.
        b.body->setGravity(rb->useGravity ? gravity : btVector3(0, 0, 0));
        // Dividing cannot turn the velocity round, however strong the drag: 10 m/s with drag 1 and
        // a step of 0.02 s becomes 10 / 1.02, about 9.8. Negative drag counts as none. This step's
        // pushes come after and are not slowed by it.
        b.body->setLinearVelocity(b.body->getLinearVelocity() / (1.0f + std::max(0.0f, rb->drag) * dt));
        b.body->setAngularVelocity(b.body->getAngularVelocity() /
                                   (1.0f + std::max(0.0f, rb->angularDrag) * dt));
        if (!b.impulse.isZero()) b.body->applyCentralImpulse(b.impulse);
        if (!b.force.isZero()) b.body->applyCentralForce(b.force);
        if (!b.torque.isZero()) b.body->applyTorque(b.torque);
        if (!b.angularImpulse.isZero()) b.body->applyTorqueImpulse(b.angularImpulse);
        // Each push acts in one step. Clearing the sums here lets scripts gather the next step's
        // from zero.
        b.force = b.impulse = b.torque = b.angularImpulse = btVector3(0, 0, 0);
    }
}

// Copies Bullet's result to the transforms. A kinematic body that was not asked to move is left
// out, since there the transform leads and Bullet follows.
void WriteBack(WorldImpl& w) {
    for (Rigidbody* rb : w.bodies) {
        BodyState& b = rb->state();
        if (!b.inWorld) continue;
        const bool moved = b.hasMovePosition || b.hasMoveRotation;
        b.hasMovePosition = b.hasMoveRotation = false;
        if (rb->isKinematic && !moved) continue;
        const btTransform& frame = b.body->getWorldTransform();
        const Vector3 com = Vector3::Scale(rb->centerOfMass, rb->transform().lossyScale());
        // Undoes FrameFromTransform: a frame at (0, 0.5, 0) with a scaled centre of mass of (0,
        // -0.5, 0) puts the object back at (0, 1, 0).
        const btVector3 origin = frame.getOrigin() - frame.getBasis() * ToBt(com);
        rb->transform().SetPositionAndRotation(FromBt(origin), FromBt(frame.getRotation()));
        // Taken after the write, so that PrepareBodies does not mistake it for a move made by a
        // script.
        b.stamp = ChainStamp(&rb->transform());
        PlaceBodyTriggers(w, b);
    }
}

// ---------------------------------------------------------------------------------------------
// 5. Reports

// By serials, equal pairs kept in the order found (the first point found is the one reported).
// Lists hold a handful of pairs: an insertion sort needs no buffer, where std::stable_sort takes
// one from the heap at every step.
void StableSortPairs(std::vector<Pair>& list) {
    if (list.size() > 64) {
        std::stable_sort(list.begin(), list.end());
        return;
    }
    for (std::size_t i = 1; i < list.size(); ++i) {
        if (!(list[i] < list[i - 1])) continue;
        Pair p = list[i];
        std::size_t j = i;
        // The strict comparison stops at an equal pair, which keeps equal pairs in the order
        // found.
        for (; j > 0 && p < list[j - 1]; --j)
            list[j] = list[j - 1];
        list[j] = p;
    }
}

// Turns Bullet's contact points into two sorted lists with one entry for each pair of colliders:
// contacts between solids, and overlaps with a trigger. Compare relies on that order and on there
// being no repeats.
void Collect(WorldImpl& w) {
    w.contacts.clear();
    w.triggers.clear();
    const int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        if (count == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // For a body the point's index is the child of its compound, so one manifold between
            // two bodies can yield several pairs of colliders.
            Collider* c0 = ColliderOf(o0, pt.m_index0);
            Collider* c1 = ColliderOf(o1, pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool t0 = c0->state().trigger, t1 = c1->state().trigger;
            if (t0 && t1) continue;
            const float dist = pt.getDistance();
            // Solids count as touching across a gap of up to a centimetre, triggers from a gap of
            // zero down: at 0.005 m a solid pair is listed and a trigger pair is not.
            if ((t0 || t1) ? dist > 0.0f : dist > kContactSlop) continue;
            Pair p;
            // Bullet may list the two bodies in either order. Putting the lower serial first gives
            // a pair the same key at every step, so that Compare can match it.
            const bool swap = c0->state().serial > c1->state().serial;
            p.ca = swap ? c1 : c0;
            p.cb = swap ? c0 : c1;
            p.a = p.ca->state().serial;
            p.b = p.cb->state().serial;
            p.point = FromBt(pt.getPositionWorldOnB());
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 n01 = FromBt(pt.m_normalWorldOnB);
            // Turned along with the pair, so it points from cb towards ca whichever way Bullet had
            // them.
            p.normalOnB = swap ? -n01 : n01;
            auto& list = (t0 || t1) ? w.triggers : w.contacts;
            // A cheap check for points of the same pair in a row; repeats further apart go in the
            // unique pass below.
            if (!list.empty() && list.back().SameAs(p)) continue;
            list.push_back(p);
        }
    }
    for (auto* list : {&w.contacts, &w.triggers}) {
        StableSortPairs(*list);
        list->erase(
            std::unique(list->begin(), list->end(), [](const Pair& x, const Pair& y) { return x.SameAs(y); }),
            list->end());
    }
}

// Every component of o while o stays active; components added meanwhile are reached too.
template <class F>
void Deliver(GameObject* o, F&& fn) {
    if (!o) return;
    // A callback may destroy the object or switch it off, so both are checked again before each
    // component. The list is walked by index and fetched anew each time, since a component added
    // by a callback could move its storage.
    Ref<GameObject> guard(o);
    for (std::size_t i = 0;; ++i) {
        if (!guard || !o->activeInHierarchy()) return;
        const auto& list = o->components();
        if (i >= list.size()) return;
        fn(*list[i]);
    }
}

GameObject* CollisionObjectOf(Collider& c) {
    Rigidbody* b = c.state().body;
    return b ? &b->gameObject() : &c.gameObject();
}

Vector3 VelocityOf(Collider& c) {
    Rigidbody* b = c.state().body;
    return b ? b->velocity() : Vector3{};
}

// Reports one side of an event to self's receivers, with other as what was met.
void DeliverSide(const Event& e, Collider& self, Collider& other, bool selfIsA) {
    GameObject* receivers[2];
    Receivers(self, receivers);
    for (GameObject* r : receivers) {
        if (!r) continue;
        switch (e.kind) {
        case Report::CollisionEnter: {
            Collision col;
            col.gameObject = CollisionObjectOf(other);
            col.point = e.point;
            // Makes the normal point towards the receiving side for both: the stored one points
            // from b to a.
            col.normal = selfIsA ? e.normalOnB : -e.normalOnB;
            col.relativeVelocity = VelocityOf(self) - VelocityOf(other);
            Deliver(r, [&](Component& c) { c.OnCollisionEnter(col); });
            break;
        }
        case Report::TriggerEnter: {
            // A callback may destroy the other object, so the components after it are told nothing
            // once the reference is empty.
            Ref<GameObject> o(&other.gameObject());
            Deliver(r, [&](Component& c) {
                if (o) c.OnTriggerEnter(*o);
            });
            break;
        }
        case Report::TriggerStay: {
            Ref<GameObject> o(&other.gameObject());
            Deliver(r, [&](Component& c) {
                if (o) c.OnTriggerStay(*o);
            });
            break;
        }
        case Report::TriggerExit: {
            Ref<GameObject> o(&other.gameObject());
            Deliver(r, [&](Component& c) {
                if (o) c.OnTriggerExit(*o);
            });
            break;
        }
        }
    }
}

// Walks the sorted lists of the last step and this one side by side. Trigger pairs (1,2) and (1,4)
// before, (1,2) and (3,5) now: (1,2) is in both and stays, (1,4) is passed over and exits, (3,5)
// is new and enters. The events run in this order: collision enters, trigger enters, stays, exits.
void Compare(WorldImpl& w, std::vector<Event>& events) {
    // Contacts: only starts are reported.
    {
        std::size_t i = 0;
        for (const Pair& p : w.contacts) {
            while (i < w.prevContacts.size() && w.prevContacts[i] < p)
                ++i;
            const bool had = i < w.prevContacts.size() && w.prevContacts[i].SameAs(p);
            if (!had) events.push_back({Report::CollisionEnter, p.ca, p.cb, p.point, p.normalOnB});
        }
    }
    std::vector<Event>& stays = w.stayScratch;
    std::vector<Event>& exits = w.exitScratch;
    stays.clear();
    exits.clear();
    {
        std::size_t i = 0;
        for (const Pair& p : w.triggers) {
            while (i < w.prevTriggers.size() && w.prevTriggers[i] < p) {
                const Pair& gone = w.prevTriggers[i++];
                exits.push_back({Report::TriggerExit, gone.ca, gone.cb, {}, {}});
            }
            const bool had = i < w.prevTriggers.size() && w.prevTriggers[i].SameAs(p);
            if (had) ++i;
            (had ? stays : events)
                .push_back({had ? Report::TriggerStay : Report::TriggerEnter, p.ca, p.cb, {}, {}});
        }
        for (; i < w.prevTriggers.size(); ++i) {
            const Pair& gone = w.prevTriggers[i];
            exits.push_back({Report::TriggerExit, gone.ca, gone.cb, {}, {}});
        }
    }
    events.insert(events.end(), stays.begin(), stays.end());
    events.insert(events.end(), exits.begin(), exits.end());
    stays.clear();
    exits.clear(); // their references go now, not at the next step
    // This step's lists become the previous ones without copying, and the old storage is filled
    // again by the next Collect.
    std::swap(w.prevContacts, w.contacts);
    std::swap(w.prevTriggers, w.triggers);
}

} // namespace

namespace physics_internal {
void FlushExits(WorldImpl& w) {
    // A callback may cause more exits to be owed, so the list is swapped out before it is walked
    // and the loop runs until none are left. Receivers that are gone or waiting to be destroyed
    // are skipped.
    while (!w.pendingExits.empty()) {
        std::vector<ExitNote> batch;
        batch.swap(w.pendingExits);
        for (ExitNote& n : batch) {
            GameObject* r = n.receiver.get();
            if (!r || r->destroyQueued()) continue;
            Deliver(r, [&](Component& c) {
                if (GameObject* o = n.other.get()) c.OnTriggerExit(*o);
            });
        }
    }
}
} // namespace physics_internal

void PhysicsWorld::FixedStep(float dt) {
    WorldImpl& w = *impl_;
    // Refuses a step asked for from inside a callback, and a dt that is zero, negative or not a
    // number.
    if (w.locked || !(dt > 0)) return;
    Resolve(w);
    SyncStatics(w);
    PrepareBodies(w, dt);
    // With 0 substeps Bullet takes one step of exactly dt, with no time carried over and no
    // interpolation.
    w.world.stepSimulation(dt, 0, dt);
    ++w.steps;
    // Before the reports, so that callbacks see the transforms this step produced.
    WriteBack(w);
    Collect(w);

    // The world's own list, borrowed for this step (it keeps its room, so a step allocates
    // nothing once lists have grown to what the level needs).
    std::vector<Event> events;
    events.swap(w.eventScratch);
    events.clear();
    Compare(w, events);
    // While this is set, FixedStep returns at once and RemoveCollider leaves its exits in the
    // pending list. Exits owed from before go out ahead of this step's events; those that the
    // callbacks cause go out in the second flush.
    w.locked = true;
    FlushExits(w);
    for (const Event& e : events) {
        Collider* a = e.a.get();
        Collider* b = e.b.get();
        if (!a || !b) continue;
        DeliverSide(e, *a, *b, true);
        // The first side's callbacks may have destroyed either collider, so both references are
        // read again.
        if ((a = e.a.get()) && (b = e.b.get())) DeliverSide(e, *b, *a, false);
    }
    FlushExits(w);
    w.locked = false;
    events.clear();
    w.eventScratch.swap(events);
}

// ---------------------------------------------------------------------------------------------
// 6. Ray casts

namespace physics_internal {
namespace {

bool LayerIn(int mask, const GameObject& o) {
    const int layer = o.layer();
    // A layer outside 0..31 has no bit and is in no mask. The shift is done unsigned so that layer
    // 31 is well defined.
    return layer >= 0 && layer < 32 && (static_cast<uint32_t>(mask) & (1u << layer)) != 0;
}

// Keeps the nearest hit that passes the filters. Whole Bullet objects are turned away in
// needsCollision; what depends on one collider of a body waits for addSingleResult.
struct RayCallback : btCollisionWorld::RayResultCallback {
    RayCallback(int layerMask, bool withTriggers, const Rigidbody* ignoring)
        : mask(layerMask), triggers(withTriggers), ignore(ignoring) {}
    int mask = 0;
    bool triggers = false;
    const Rigidbody* ignore = nullptr;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerCollider) {
            auto* c = static_cast<Collider*>(o->getUserPointer());
            if (c->state().trigger && !triggers) return false;
            if (ignore && c->state().body == ignore) return false;
            return LayerIn(mask, c->gameObject());
        }
        // A body's solids may lie on different layers, so the mask cannot be tested here. A body
        // holding nothing but the placeholder is skipped.
        if (o->getUserIndex() == kOwnerBody) {
            auto* rb = static_cast<Rigidbody*>(o->getUserPointer());
            return rb != ignore && !rb->state().solids.empty();
        }
        return false;
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const btCollisionObject* o = r.m_collisionObject;
        int child = 0;
        // For a compound, Bullet hands the child's index over in the triangle field; without that
        // information the first child is assumed.
        if (o->getUserIndex() == kOwnerBody && r.m_localShapeInfo)
            child = r.m_localShapeInfo->m_triangleIndex;
        Collider* c = ColliderOf(o, child);
        // Returning the present fraction leaves the ray as long as it was, so a piece on a layer
        // outside the mask does not hide what lies behind it.
        if (!c || !LayerIn(mask, c->gameObject())) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = o;
        collider = c;
        const btMatrix3x3& basis = o->getWorldTransform().getBasis();
        normal = normalInWorldSpace ? r.m_hitNormalLocal : basis * r.m_hitNormalLocal;
        if (o->getCollisionShape()->getShapeType() == SCALED_TRIANGLE_MESH_SHAPE_PROXYTYPE) {
            // Bullet casts against the unscaled mesh; a normal goes through a scale inversely.
            const btVector3& sc =
                static_cast<const btScaledBvhTriangleMeshShape*>(o->getCollisionShape())->getLocalScaling();
            // For a scale of (1, 2, 1), a local normal of (0.71, 0.71, 0) becomes (0.71, 0.35, 0).
            // The length is put right in FillHit, and BuildShape's smallest size keeps the
            // divisors above zero.
            const btVector3 local = normal * basis; // basis^T n
            normal = basis * btVector3(local.x() / sc.x(), local.y() / sc.y(), local.z() / sc.z());
        }
        return r.m_hitFraction;
    }
};

} // namespace

namespace {

bool FillHit(const RayCallback& cb, const btVector3& from, const btVector3& to, RaycastHit& hit) {
    // hit is left untouched on a miss. The fraction is a share of the ray: 0.25 on a ray of 40 m
    // means 10 m.
    if (!cb.collider) return false;
    const float length = (to - from).length();
    hit.distance = cb.m_closestHitFraction * length;
    hit.point = FromBt(from.lerp(to, cb.m_closestHitFraction));
    hit.normal = FromBt(cb.normal.length2() > 0 ? cb.normal.normalized() : cb.normal);
    hit.collider = cb.collider;
    hit.rigidbody = cb.collider->state().body;
    hit.gameObject = &cb.collider->gameObject();
    return true;
}

} // namespace

bool RayCast(WorldImpl& w, const btVector3& from, const btVector3& to, int layerMask, bool triggers,
             const Rigidbody* ignore, RaycastHit& hit) {
    if (layerMask == 0) return false;
    // Lets a ray find pieces that joined since the last step. A piece merely moved since then is
    // met where Bullet last had it, for transforms are followed in FixedStep.
    Resolve(w);
    RayCallback cb(layerMask, triggers, ignore);
    w.world.rayTest(from, to, cb);
    return FillHit(cb, from, to, hit);
}

// Finds the nearest solid from a short list of pieces instead of walking the whole broadphase. A
// cast fills near with what lies in its box widened by reach; later casts in the same step whose
// box fits inside use the list again. From (0, 0, 0) to (0, 0, 5) with reach 0.1, that box runs
// from -0.1 to 5.1 in z and from -0.1 to 0.1 in x and y.
bool RayCastNear(WorldImpl& w, const btVector3& from, const btVector3& to, float reach, int layerMask,
                 const Rigidbody* ignore, NearPieces& near, RaycastHit& hit) {
    if (layerMask == 0) return false;
    Resolve(w);
    RayCallback cb(layerMask, false, ignore);
    btVector3 lo = from, hi = from;
    lo.setMin(to);
    hi.setMax(to);
    const bool inside = near.step == w.steps && lo.x() >= near.min.x() && lo.y() >= near.min.y() &&
                        lo.z() >= near.min.z() && hi.x() <= near.max.x() && hi.y() <= near.max.y() &&
                        hi.z() <= near.max.z();
    if (!inside) {
        // Pieces do not come or go, nor does the broadphase move them, within a step.
        struct Gather : btBroadphaseAabbCallback {
            const RayCallback* filter;
            std::vector<btCollisionObject*>* out;
            bool process(const btBroadphaseProxy* proxy) override {
                // The list holds what passed this cast's mask and ignore, so casts sharing one
                // NearPieces must use the same two.
                if (filter->needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
                    out->push_back(static_cast<btCollisionObject*>(proxy->m_clientObject));
                return true;
            }
        } gather;
        gather.filter = &cb;
        gather.out = &near.objects;
        near.objects.clear();
        near.step = w.steps;
        near.min = lo - btVector3(reach, reach, reach);
        near.max = hi + btVector3(reach, reach, reach);
        w.broadphase.aabbTest(near.min, near.max, gather);
    }
    // The broadphase's own ray test against each piece's tree volume, then the piece itself.
    btVector3 dir = to - from;
    // The two ends must differ for this to give a direction.
    dir.normalize();
    btVector3 inverse;
    unsigned int signs[3];
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to an axis would divide by zero, so it gets a huge number instead. The
        // signs tell the box test which face the ray meets first on each axis.
        inverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
        signs[i] = inverse[i] < 0;
    }
    // The ray's length, as dir has length 1: boxes beyond the end are turned down.
    const btScalar lambdaMax = dir.dot(to - from);
    btTransform fromT, toT;
    fromT.setIdentity();
    fromT.setOrigin(from);
    toT.setIdentity();
    toT.setOrigin(to);
    for (btCollisionObject* o : near.objects) {
        // A hit at the very start cannot be beaten, so the rest need no test.
        if (cb.m_closestHitFraction == btScalar(0)) break;
        const btDbvtNode* leaf = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle())->leaf;
        btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar tmin = 1, lambdaMin = 0;
        if (!btRayAabb2(from, inverse, signs, bounds, tmin, lambdaMin, lambdaMax)) continue;
        // Goes through the same callback for each piece, so a hit shortens the ray for the pieces
        // after it, and the nearest is what remains.
        btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), cb);
    }
    return FillHit(cb, from, to, hit);
}

} // namespace physics_internal

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                      QueryTriggerInteraction triggers) {
    PhysicsWorld* pw = PhysicsWorld::Current();
    // Written as a negation so that a maxDistance that is not a number is refused as well.
    // Infinity passes and is cut to the limit below.
    if (!pw || layerMask == 0 || !(maxDistance > 0)) return false;
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero()) return false;
    // Bullet's rays lose precision far out; nothing in a course lies beyond 10 km.
    const float length = std::min(maxDistance, 1e4f);
    return RayCast(pw->impl(), ToBt(origin), ToBt(origin + dir * length), layerMask,
                   triggers == QueryTriggerInteraction::Collide, nullptr, hit);
}

bool Physics::RaycastSolids(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                            RaycastHit& hit, const Rigidbody* ignore) {
    PhysicsWorld* pw = PhysicsWorld::Current();
    if (!pw || layerMask == 0 || !(maxDistance > 0)) return false;
    const Vector3 dir = direction.normalized();
    if (dir == Vector3::zero()) return false;
    const float length = std::min(maxDistance, 1e4f);
    // Gathered afresh at every cast (its room kept): between steps, pieces join and leave.
    static thread_local NearPieces near;
    // No step count reaches this value, so RayCastNear takes the list as out of date and fills it
    // again.
    near.step = ~uint64_t{0};
    return RayCastNear(pw->impl(), ToBt(origin), ToBt(origin + dir * length), 0.1f, layerMask, ignore, near,
                       hit);
}

// The key has the lower serial first, so the order of the arguments does not matter. lower_bound
// gives both the answer and the place that keeps the list sorted. If the pair already stands as
// asked, nothing joins again.
void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
    auto& pairs = IgnoredPairs();
    const uint64_t x = a.state().serial, y = b.state().serial;
    const std::pair key{std::min(x, y), std::max(x, y)};
    auto it = std::lower_bound(pairs.begin(), pairs.end(), key);
    const bool present = it != pairs.end() && *it == key;
    if (ignore == present) return;
    if (ignore)
        pairs.insert(it, key);
    else
        pairs.erase(it);
    // Pairs are filtered when they form: both join the world again at the next step.
    for (Collider* c : {&a, &b}) {
        ColliderState& s = c->state();
        if (!s.world) continue;
        WorldImpl& w = *s.world;
        if (s.body) {
            // RebuildBody takes the body and its trigger volumes out and files them again, which
            // drops their old pairs. A static piece gets the same effect from being detached here
            // and attached by Resolve.
            s.body->state().dirty = true;
        } else {
            DetachCollider(w, s);
            s.dirty = true;
        }
        w.structureDirty = true;
    }
}

// ---------------------------------------------------------------------------------------------
// 7. Bare world

struct BareBulletWorld::Impl {
    // The world points at the four members before it, so it is declared after them and destroyed
    // before them.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::unique_ptr<btDefaultVehicleRaycaster> raycaster;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;

    // The vehicles and objects are declared after the world and so are destroyed before it. They
    // are taken out here first, or the world would be left holding pointers to freed objects.
    ~Impl() {
        for (auto& v : vehicles)
            world.removeAction(v.get());
        for (auto& o : objects)
            world.removeCollisionObject(o.get());
    }
};

// Makes a plain Bullet scene out of what the given world holds at this moment: dynamic bodies with
// their mass and linear velocity, triggers without response, and the rest, kinematic bodies
// included, as fixed bodies. The shapes are shared, not copied, so the source must outlive this
// world and keep its shapes meanwhile.
BareBulletWorld::BareBulletWorld(PhysicsWorld& copyOf) : impl_(std::make_unique<Impl>()) {
    WorldImpl& w = copyOf.impl();
    Resolve(w);
    impl_->world.setGravity(ToBt(Physics::gravity));
    btCollisionObjectArray& list = w.world.getCollisionObjectArray();
    std::vector<std::pair<const btCollisionObject*, btRigidBody*>> bodies; // ours -> its copy
    for (int i = 0; i < list.size(); ++i) {
        btCollisionObject* src = list[i];
        btRigidBody* body = btRigidBody::upcast(src);
        if (body && !body->isStaticOrKinematicObject()) {
            // Static and kinematic bodies are already excluded and RebuildBody sets a smallest
            // mass, so the inverse is not zero.
            const float mass = 1.0f / body->getInvMass();
            btVector3 inertia(0, 0, 0);
            body->getCollisionShape()->calculateLocalInertia(mass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body->getCollisionShape(), inertia);
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setWorldTransform(body->getWorldTransform());
            copy->setLinearVelocity(body->getLinearVelocity());
            // Joins with Bullet's default groups, and takes the world's gravity set above.
            impl_->world.addRigidBody(copy.get());
            bodies.emplace_back(body, copy.get());
            impl_->objects.push_back(std::move(copy));
        } else if (src->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) {
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(src->getCollisionShape());
            copy->setWorldTransform(src->getWorldTransform());
            copy->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                    btCollisionObject::CF_STATIC_OBJECT);
            impl_->world.addCollisionObject(copy.get());
            impl_->objects.push_back(std::move(copy));
        } else {
            // A mass of 0 makes it a fixed body.
            btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, src->getCollisionShape());
            auto copy = std::make_unique<btRigidBody>(info);
            copy->setWorldTransform(src->getWorldTransform());
            impl_->world.addRigidBody(copy.get());
            impl_->objects.push_back(std::move(copy));
        }
    }
    // Our vehicles are Bullet objects our world steps too: the same wheels on the copied chassis,
    // stepped as Bullet's own action with its default ray caster.
    if (!w.vehicles.empty()) impl_->raycaster = std::make_unique<btDefaultVehicleRaycaster>(&impl_->world);
    for (btRaycastVehicle* v : w.vehicles) {
        auto found = std::find_if(bodies.begin(), bodies.end(),
                                  [&](const auto& b) { return b.first == v->getRigidBody(); });
        // A chassis that was not copied as a dynamic body, a kinematic one for example, has no
        // entry, and its vehicle is left out.
        if (found == bodies.end()) continue;
        btRaycastVehicle::btVehicleTuning tuning;
        auto copy = std::make_unique<btRaycastVehicle>(tuning, found->second, impl_->raycaster.get());
        copy->setCoordinateSystem(v->getRightAxis(), v->getUpAxis(), v->getForwardAxis());
        for (int i = 0; i < v->getNumWheels(); ++i) {
            const btWheelInfo& wi = v->getWheelInfo(i);
            // addWheel copies the tuning into the wheel, so one tuning can be filled again for
            // each. Roll influence, engine force and steering are not part of it and are set on
            // the wheel afterwards.
            tuning.m_suspensionStiffness = wi.m_suspensionStiffness;
            tuning.m_suspensionCompression = wi.m_wheelsDampingCompression;
            tuning.m_suspensionDamping = wi.m_wheelsDampingRelaxation;
            tuning.m_maxSuspensionTravelCm = wi.m_maxSuspensionTravelCm;
            tuning.m_frictionSlip = wi.m_frictionSlip;
            tuning.m_maxSuspensionForce = wi.m_maxSuspensionForce;
            btWheelInfo& cw =
                copy->addWheel(wi.m_chassisConnectionPointCS, wi.m_wheelDirectionCS, wi.m_wheelAxleCS,
                               wi.m_suspensionRestLength1, wi.m_wheelsRadius, tuning, wi.m_bIsFrontWheel);
            cw.m_rollInfluence = wi.m_rollInfluence;
            cw.m_engineForce = wi.m_engineForce;
            cw.m_steering = wi.m_steering;
        }
        impl_->world.addAction(copy.get());
        impl_->vehicles.push_back(std::move(copy));
    }
}

// Defined here because destroying the owning pointer needs the full Impl, which this file alone
// defines.
BareBulletWorld::~BareBulletWorld() = default;

void BareBulletWorld::Step(float dt) {
    // The same call as in PhysicsWorld::FixedStep, one step of exactly dt, so that the two can be
    // compared.
    impl_->world.stepSimulation(dt, 0, dt);
}

std::size_t BareBulletWorld::objectCount() const {
    return static_cast<std::size_t>(impl_->world.getNumCollisionObjects());
}

} // namespace rb
