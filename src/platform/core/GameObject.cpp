/*
 * Attaches components, spreads active state down the hierarchy, delivers named operations and
 * finds objects. Runtime makes the awake, enable and disable calls, and is asked to only while the
 * scene is loaded. Lookups rely on the activeInHierarchy_ flags, which SetActive refreshes through
 * UpdateActiveInHierarchy. Destroy only queues, while DontDestroyOnLoad hands a whole tree from
 * one scene's ownership to another's.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace rb {

GameObject::GameObject(std::string name, Scene& scene)
    : name_(std::move(name)), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

const TypeInfo* GameObject::LookupType(const std::type_info& t) {
    return TypeRegistry::Get().Find(t);
}

// The back pointer, type and callback mask are set before waking, because the component's
// callbacks may already use them. `ref` outlives the move, since only the owning pointer changes
// hands. On an inactive object, or in a scene not loaded, the component is just stored.
void GameObject::AttachComponent(std::unique_ptr<Component> c, uint32_t callbacks, const TypeInfo* type) {
    Component& ref = *c;
    ref.gameObject_ = this;
    ref.type_ = type;
    ref.callbacks_ = callbacks;
    components_.push_back(std::move(c));
    if (scene_->isLoaded() && activeInHierarchy_) Runtime::Current().AwakeAndEnable(ref);
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    assert(type.isComponent && type.create && "not a creatable component type");
    auto c = type.create();
    Component* raw = c.get();
    AttachComponent(std::move(c), type.callbacks, &type);
    return raw;
}

// Components without type info are passed over here, though the template overload can still find
// them by dynamic_cast.
Component* GameObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->type() && c->type()->IsA(type)) return c.get();
    return nullptr;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* t = TypeRegistry::Get().Find(typeName);
    return t ? GetComponent(*t) : nullptr;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    // Built before the walk, which then sees the hierarchy as the build leaves it. A failure is
    // logged and activation goes on.
    if (on && deferred_)
        if (Status s = SceneLoader::BuildDeferred(*this); !s) Debug::LogError(s.message());
    activeSelf_ = on;
    Transform* p = transform_.parent();
    // A root counts as having an active parent.
    UpdateActiveInHierarchy(p ? p->gameObject().activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    // Flags first over the whole subtree, then callbacks, so that a callback sees a consistent
    // hierarchy. A callback that flips an object again wins: objects whose state no longer matches
    // are skipped.
    std::vector<GameObject*> changed;
    struct Walk {
        static void Run(GameObject& o, bool parentActive, std::vector<GameObject*>& changed) {
            bool now = o.activeSelf_ && parentActive;
            // An unchanged object ends the descent, as its children's states depend on it. A child
            // switched off by itself stays false when its parent is activated, so its subtree is
            // left alone.
            if (now == o.activeInHierarchy_) return;
            o.activeInHierarchy_ = now;
            changed.push_back(&o);
            for (Transform* c : o.transform_.children())
                Run(c->gameObject(), now, changed);
        }
    };
    Walk::Run(*this, parentActive, changed);
    if (changed.empty() || !scene_->isLoaded()) return;
    Runtime& rt = Runtime::Current();
    // One direction fits the whole list: below the starting object, an object changes only when
    // its parent did, and the same way.
    const bool activating = changed.front()->activeInHierarchy_;
    // Refs, because a callback may destroy objects later in the list.
    std::vector<Ref<GameObject>> refs(changed.begin(), changed.end());
    for (auto& r : refs) {
        GameObject* o = r.get();
        if (!o || o->activeInHierarchy_ != activating) continue;
        if (activating)
            rt.OnActivated(*o);
        else
            rt.OnDeactivated(*o);
    }
}

int GameObject::SendMessage(std::string_view operation) {
    return SendMessage(operation, Arg::None());
}

int GameObject::SendMessage(std::string_view operation, const Arg& arg) {
    int received = 0;
    Ref<GameObject> self(this);
    // Indexed because an operation may add components and reallocate the vector; those added are
    // visited too.
    for (std::size_t i = 0; i < components_.size() && self; ++i) {
        Component* c = components_[i].get();
        const TypeInfo* t = c->type();
        const OpInfo* op = t ? t->FindOp(operation) : nullptr;
        if (!op) continue;
        // Only two differing real kinds are refused, and not counted as received; an argument
        // missing on either side still reaches CallOp.
        if (arg.kind != ArgKind::None && op->arg != ArgKind::None && op->arg != arg.kind) {
            Debug::LogError("SendMessage " + std::string(operation) + " on " + name_ + ": " + t->name + "." +
                            op->name + " takes " + std::string(ArgKindName(op->arg)));
            continue;
        }
        CallOp(*c, *op, arg);
        ++received;
    }
    return received;
}

namespace {
template <class Pred>
GameObject* FindActive(Scene& scene, Pred&& pred) {
    struct Walk {
        static GameObject* Run(GameObject& o, Pred& pred) {
            // Everything under an inactive object is inactive too, so the whole branch is skipped.
            if (!o.activeInHierarchy()) return nullptr;
            if (pred(o)) return &o;
            for (Transform* c : o.transform().children())
                if (GameObject* f = Run(c->gameObject(), pred)) return f;
            return nullptr;
        }
    };
    for (GameObject* r : scene.rootObjects())
        if (GameObject* f = Walk::Run(*r, pred)) return f;
    return nullptr;
}
template <class Pred>
GameObject* FindActiveEverywhere(Pred&& pred) {
    Runtime& rt = Runtime::Current();
    // The active scene is searched first, so its object wins over a survivor that also matches.
    if (GameObject* o = FindActive(rt.activeScene(), pred)) return o;
    return FindActive(rt.survivors(), pred);
}
} // namespace

GameObject* GameObject::Find(std::string_view name) {
    // A path with slashes names a chain of objects, as in the editor.
    if (name.find('/') != std::string_view::npos) {
        // "A/B" is looked up as "/A/B". The result may be inactive, hence the check below.
        GameObject* o =
            Runtime::Current().FindPath(name.front() == '/' ? name : std::string("/") + std::string(name));
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    return FindActiveEverywhere([&](GameObject& o) { return o.name() == name; });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    return FindActiveEverywhere([&](GameObject& o) { return o.tag() == tag; });
}

void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    Runtime::Current().ForEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag() == tag) out.push_back(&o);
    });
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    // A child joins its parent's scene, which need not be the active one.
    Scene& scene = parent ? parent->gameObject().scene() : Runtime::Current().activeScene();
    return scene.CreateObject(std::move(name), parent);
}

void Destroy(GameObject* object) {
    if (object) Runtime::Current().QueueDestroy(object);
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
    out.push_back(this);
    for (Transform* c : transform_.children())
        c->gameObject().CollectSubtree(out);
}

void Destroy(Component* component) {
    if (component) Runtime::Current().QueueDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    Runtime& rt = Runtime::Current();
    // Given a child, this moves its whole tree, since a parent and its children must share a
    // scene.
    Transform& root = object->transform().root();
    GameObject& top = root.gameObject();
    Scene& from = top.scene();
    Scene& to = rt.survivors();
    if (&from == &to) return;
    // Move the whole subtree, keeping creation order within it.
    std::vector<GameObject*> subtree;
    top.CollectSubtree(subtree);
    from.RemoveRoot(&top);
    for (GameObject* o : subtree) {
        // Ownership passes object by object while the parent links stay as they are, so only the
        // top one needs its root entry moved.
        to.Adopt(from.Release(o));
        o->scene_ = &to;
    }
    to.AddRoot(&top);
}

} // namespace rb
