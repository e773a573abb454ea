#pragma once
// A behaviour attached to a GameObject. Scripts derive from Component and override the callbacks
// they need; the frame loop calls each callback only on components whose type overrides it.
//
// Lifecycle (see the frame loop in Runtime.h):
//   Awake      once, when the object is first active in the hierarchy (at scene load: on every
//              such component before any OnEnable, and all of that before any Start)
//   OnEnable   each time the component becomes enabled on an active object
//   Start      once, in the Start phase of the first frame in which it is enabled and active,
//              before its first Update / FixedUpdate / LateUpdate / OnGUI
//   OnDisable  each time it stops being enabled-and-active (also before destruction)
//   OnDestroy  once, when destroyed (only if Awake ran)
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace rb {

class GameObject;
class Transform;
class TypeInfo;

// What the physics step hands to OnCollisionEnter: the other object and the first contact.
struct Collision {
    GameObject* gameObject = nullptr; // the other object
    Vector3 point{};
    Vector3 normal{};
    Vector3 relativeVelocity{};
};

namespace callback {
enum : uint32_t {
    Update = 1u << 0,
    FixedUpdate = 1u << 1,
    LateUpdate = 1u << 2,
    OnGUI = 1u << 3,
};
}

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view t) const;

    // The enable switch. Components without a meaningful switch still have one, as in the editor.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const { return runnable_; }
    // Destroy was called on it (or on its object); it goes at the end of the frame.
    bool destroyQueued() const { return destroyQueued_; }

    // Registered type; null for types never registered (plain test helpers).
    const TypeInfo* type() const { return type_; }

    template <class T>
    T* GetComponent() const;

    // Routines and scheduled calls owned by this component.
    void StartRoutine(Routine r);
    void StopAllRoutines();
    // Runs the named operation of this component after delaySeconds of scaled game time.
    // Unknown names are logged as errors. The call is dropped if the component is destroyed first.
    void Invoke(std::string_view operation, float delaySeconds);
    void CancelInvoke();
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnTriggerEnter(GameObject&) {}
    virtual void OnTriggerStay(GameObject&) {}
    virtual void OnTriggerExit(GameObject&) {}

    // Which per-frame callbacks a type overrides, worked out from the member function types:
    // `&T::Update` names Component::Update unless T (or a base between) declares its own.
    template <class T>
    static constexpr uint32_t CallbackMaskOf() {
        uint32_t m = 0;
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>) m |= callback::Update;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            m |= callback::FixedUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            m |= callback::LateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>) m |= callback::OnGUI;
        return m;
    }

private:
    friend class GameObject;
    friend class Runtime;
    friend class Scene;

    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t callbacks_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool runnable_ = false; // enabled and object active in hierarchy, not destroyed
    bool startQueued_ = false;
    bool destroyQueued_ = false;
    bool listed_ = false;         // in the runtime's dispatch lists
    uint32_t routineEntries_ = 0; // routines and scheduled calls waiting for this component
};

} // namespace rb
// Component::GetComponent<T> is defined in GameObject.h, which scripts include.
