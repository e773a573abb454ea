#pragma once
// A named thing in a scene: tag, layer, active switch, a Transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace rb {

class Component;
class Scene;
struct DeferredContent;
class TypeInfo;
struct Arg;

class GameObject : public Object {
public:
    // Objects are made by Scene::CreateObject / GameObject::Create, never directly by scripts.
    GameObject(std::string name, Scene& scene);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer() const { return layer_; }
    void SetLayer(int l) { layer_ = l; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activating runs Awake (first time) and OnEnable on the components of every object that becomes
    // active in the hierarchy; deactivating runs OnDisable and ends their routines.
    void SetActive(bool on);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene& scene() const { return *scene_; }

    // This object and every one under it, appended to `out` depth first: each parent before its
    // children, the children in their order.
    void CollectSubtree(std::vector<GameObject*>& out);

    // Adds a component. On an object active in a running scene it is awoken (and enabled) at once.
    template <class T>
    T* AddComponent() {
        auto c = std::make_unique<T>();
        T* raw = c.get();
        AttachComponent(std::move(c), Component::CallbackMaskOf<T>(), LookupType(typeid(T)));
        return raw;
    }
    Component* AddComponent(const TypeInfo& type);

    // First component of type T (or derived), or nullptr.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) return p;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* p = dynamic_cast<T*>(c.get())) out.push_back(p);
    }
    // Depth first over this object and its children (includeInactive: also inactive children).
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    Component* GetComponent(const TypeInfo& type) const;
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls the named operation on every component of this object whose type has it (components
    // without it are skipped silently). Returns how many received it.
    int SendMessage(std::string_view operation);
    int SendMessage(std::string_view operation, const Arg& arg);

    // Finds among the active objects of the loaded scenes (survivors included).
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static GameObject* FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);
    // A new empty object in the active scene (under parent when given).
    static GameObject* Create(std::string name, Transform* parent = nullptr);

    bool destroyQueued() const { return destroyQueued_; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;
    friend class Component;
    friend void DontDestroyOnLoad(GameObject*);
    friend class SceneLoader;
    friend struct DeferredContent;
    void AttachComponent(std::unique_ptr<Component> c, uint32_t callbacks, const TypeInfo* type);
    static const TypeInfo* LookupType(const std::type_info& t);
    void UpdateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyQueued_ = false;
    Scene* scene_;
    std::size_t sceneSlot_ = 0; // index in the owning scene's list
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    // Set on a placeholder whose content a generator makes when it is first activated
    // (SceneLoader); shared by the placeholders of one generator entry.
    std::shared_ptr<DeferredContent> deferred_;
};

// Destruction takes effect at the end of the frame (children go with their parent). Until then the
// object still works; afterwards every Ref to it reads as empty.
void Destroy(GameObject* object);
void Destroy(Component* component);
// Moves a root object (with its children) into the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* p = GetComponent<T>()) return p;
    for (Transform* child : transform_.children())
        if (T* p = child->gameObject().GetComponentInChildren<T>(includeInactive)) return p;
    return nullptr;
}

} // namespace rb
