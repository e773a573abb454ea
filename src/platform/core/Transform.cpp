/*
 * Stores only local values: world reads walk up the parent links, and world writes are converted
 * to local values through the parent before being stored. A parent's change therefore shows in its
 * descendants' next read, though their own stamps stay as they were. Position, scale and parent
 * changes end in TouchPlace, rotation changes in Touch; both stamp the transform and report it to
 * the runtime's move list if it is followed there and not yet listed. SetParent also keeps the
 * scene's root list and the active state in step with the links.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"

namespace rb {
// Only a live list sets a transform's move flags, and it is the live runtime's (one runtime at a
// time, and a runtime's list lets go of its transforms before the runtime is gone).
void Transform::NoteMove() const {
    Runtime* runtime = Runtime::TryCurrent();
    assert(runtime && "a followed transform outside a runtime");
    if (runtime) runtime->transformMoves().Note(*this);
}

void Transform::LeaveMoves() const {
    Runtime* runtime = Runtime::TryCurrent();
    assert(runtime && "a followed transform outside a runtime");
    if (runtime) runtime->transformMoves().Forget(*this);
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    TouchPlace();
}
void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    TouchPlace();
}

Matrix4x4 Transform::localToWorldMatrix() const {
    Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    // Each parent multiplies from the left, so a point meets the local matrix first and the root's
    // last.
    for (const Transform* p = parent_; p; p = p->parent_)
        m = Matrix4x4::TRS(p->localPosition_, p->localRotation_, p->localScale_) * m;
    return m;
}

Vector3 Transform::position() const {
    if (!parent_) return localPosition_;
    return parent_->TransformPoint(localPosition_);
}

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (const Transform* p = parent_; p; p = p->parent_)
        q = p->localRotation_ * q;
    return q;
}

// A product per axis that ignores rotation: scale (1, 2, 1) under a parent of (3, 1, 1) gives (3,
// 2, 1), even if the child is turned.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(p->localScale_, s);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    // Scale, rotate, translate, then the same for each parent.
    Vector3 v = local;
    for (const Transform* t = this; t; t = t->parent_)
        v = t->localRotation_ * Vector3::Scale(t->localScale_, v) + t->localPosition_;
    return v;
}

// Undoes TransformPoint from the root down, each level in reverse order: translation, rotation,
// scale. Without rotation, at x = 5 with scale 2, world x = 9 gives (9 - 5) / 2 = 2.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 v = parent_ ? parent_->InverseTransformPoint(world) : world;
    v = Quaternion::Inverse(localRotation_) * (v - localPosition_);
    // An axis scaled to 0 maps to 0, which keeps infinities out of the local values.
    auto inv = [](float s) { return s != 0 ? 1.0f / s : 0.0f; };
    return {v.x * inv(localScale_.x), v.y * inv(localScale_.y), v.z * inv(localScale_.z)};
}

void Transform::SetPosition(Vector3 p) {
    SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

void Transform::SetRotation(Quaternion q) {
    SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetPosition(p);
    SetRotation(q);
}

void Transform::Translate(Vector3 delta, Space relativeTo) {
    // The delta is turned but not scaled, so its length stays in world units.
    if (relativeTo == Space::Self) delta = rotation() * delta;
    SetPosition(position() + delta);
}

void Transform::Rotate(Quaternion r, Space relativeTo) {
    // About its own axes the turn comes first (applied in local space); about the world's, last.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * r);
    else
        SetRotation(r * rotation());
}

void Transform::Rotate(Vector3 eulerDegrees, Space relativeTo) {
    Rotate(Quaternion::Euler(eulerDegrees), relativeTo);
}

void Transform::Rotate(Vector3 axis, float degrees, Space relativeTo) {
    Rotate(Quaternion::AngleAxis(degrees, axis), relativeTo);
}

void Transform::RotateAround(Vector3 point, Vector3 axis, float degrees) {
    Quaternion r = Quaternion::AngleAxis(degrees, axis);
    // The offset from the point is turned: (2, 0, 0) about the origin, 180 degrees around y, lands
    // at (-2, 0, 0).
    SetPosition(point + r * (position() - point));
    SetRotation(r * rotation());
}

void Transform::LookAt(Vector3 worldPoint, Vector3 worldUp) {
    Vector3 dir = worldPoint - position();
    // A target at the transform's own position gives no direction, so the rotation is left alone.
    if (dir.sqrMagnitude() > 0) SetRotation(Quaternion::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        const auto& roots = gameObject_->scene().rootObjects();
        auto it = std::find(roots.begin(), roots.end(), gameObject_);
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// An empty path gives this transform itself. Each step takes the first child of that name and
// never goes back: if the first "a" has no "b", "a/b" fails even when a second "a" has one.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (c->gameObject_->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        t = next;
    }
    return const_cast<Transform*>(t);
}

// Counts a transform as its own child, which lets SetParent's assertion also refuse a transform as
// its own parent.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == &other) return true;
    return false;
}

// Leaves the transform neither under a parent nor among the scene's roots; SetParent completes the
// move.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parent_ = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    assert((!newParent || !newParent->IsChildOf(*this)) && "a transform cannot become its own descendant");
    assert((!newParent || &newParent->gameObject_->scene() == &gameObject_->scene()) &&
           "parent and child must be in the same scene");
    // Read before the links change, since both walk the old parent chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Scene& scene = gameObject_->scene();
    if (parent_)
        DetachFromParent();
    else
        scene.RemoveRoot(gameObject_);
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    else
        scene.AddRoot(gameObject_);
    // Only position and rotation are restored; the local scale is kept, so the world scale may
    // change.
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
    }
    // Needed even when the local values were kept, because the new parent alone can move the
    // transform.
    TouchPlace();
    gameObject_->UpdateActiveInHierarchy(parent_ ? parent_->gameObject_->activeInHierarchy() : true);
}

} // namespace rb
