#pragma once
// Position, rotation and scale of a game object, relative to its parent. Every GameObject holds
// exactly one, for its whole life. World values are derived by walking up the parent chain
// (hierarchies here are a few levels deep), so there is no cache to keep in step.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rb {

class GameObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(GameObject& owner) : gameObject_(&owner) {}
    ~Transform() {
        if (moveFlags_ & kFollowed) LeaveMoves();
    }
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return *gameObject_; }

    // Local values (relative to the parent).
    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q) {
        // Inline: spinning pieces set it every frame, and a call would pass q through memory.
        localRotation_ = q.normalized();
        Touch();
    }
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }

    // World values.
    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return rotation().eulerAngles(); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    Matrix4x4 localToWorldMatrix() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(rotation()) * world; }

    // Motion. Angles in degrees. Space::Self turns about the object's own axes.
    void Translate(Vector3 delta, Space relativeTo = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float degrees, Space relativeTo = Space::Self);
    void Rotate(Quaternion rotation, Space relativeTo = Space::Self);
    void RotateAround(Vector3 point, Vector3 axis, float degrees);
    void LookAt(Vector3 worldPoint, Vector3 worldUp = Vector3::up());

    // Hierarchy. Children keep their order of attachment.
    Transform* parent() const { return parent_; }
    Transform& root();
    // Keeps the world pose when worldPositionStays, else keeps the local values.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    // nullptr when index is out of range.
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    // Direct child by name, or a path of names separated by '/'; nullptr when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& other) const;

    // Bumped whenever this transform's local values change; systems that mirror transforms
    // (physics, rendering) compare it, together with their parents', to notice script moves.
    // A mirror that would rather not read every transform it mirrors to find the changed ones
    // follows them in the runtime's TransformMoves, which lists them as they change.
    uint64_t changeStamp() const { return changeStamp_; }
    // As changeStamp, but not bumped when only the local rotation changes: while it and the
    // parents' stamps hold, so do the world position and scale.
    uint64_t placeStamp() const { return placeStamp_; }

private:
    friend class GameObject;
    friend class Scene;
    friend class Runtime;
    friend class TransformMoves;
    // A change of the local rotation alone.
    void Touch() {
        changeStamp_ = ++stampCounter_;
        if ((moveFlags_ & (kTurnsFollowed | kListed)) == kTurnsFollowed) NoteMove();
    }
    // A change of where the transform is or how large (or of its parent).
    void TouchPlace() {
        changeStamp_ = ++stampCounter_;
        placeStamp_ = changeStamp_;
        if ((moveFlags_ & (kFollowed | kListed)) == kFollowed) NoteMove();
    }
    // Out of line: only followed transforms get here, and the inline test stays small.
    void NoteMove() const;
    void LeaveMoves() const;
    void DetachFromParent();

    // Shared by every transform: stamps only ever grow, so a mirror's old stamp never comes back.
    static inline uint64_t stampCounter_ = 0;
    // The parent link and the stamps lead: mirrors walk up chains reading only these.
    GameObject* gameObject_;
    Transform* parent_ = nullptr;
    uint64_t changeStamp_ = 0;
    uint64_t placeStamp_ = 0;
    Vector3 localPosition_{};
    Quaternion localRotation_{};
    Vector3 localScale_{1, 1, 1};
    // Kept by the live runtime's TransformMoves while a mirror follows this transform: its
    // number there and whether its turns count and it is listed as moved. Not part of the
    // transform's value (a const transform can be followed).
    static constexpr uint8_t kFollowed = 1, kTurnsFollowed = 2, kListed = 4;
    mutable uint8_t moveFlags_ = 0; // kTurnsFollowed only with kFollowed
    mutable uint32_t moveNumber_ = 0;
    std::vector<Transform*> children_;
};

} // namespace rb
