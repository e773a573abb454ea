/*
 * Keeps a scene's objects in two structures: objects_ owns them in no fixed order, while roots_
 * and the transforms' child lists hold the hierarchy that walks and path lookups follow.
 * CreateObject fills both; Release, Adopt and RemoveRoot each touch one, so code that moves or
 * destroys an object has to update the other itself. The build list half turns a JSON list into
 * entries that name a scene file or wrap a builder registered in code, and scene requests are
 * passed on to the current runtime.
 */
#include "platform/core/Scene.h"
#include "platform/core/ContentFile.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Reflection.h"
#include "platform/core/Runtime.h"

namespace rb {

Scene::~Scene() = default;

GameObject* Scene::CreateObject(std::string name, Transform* parent) {
    assert((!parent || &parent->gameObject().scene() == this) && "parent belongs to another scene");
    auto owned = std::make_unique<GameObject>(std::move(name), *this);
    GameObject* o = owned.get();
    // The object remembers its index in objects_, which lets Release find it without a search.
    o->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(owned));
    if (parent) {
        o->transform_.parent_ = parent;
        parent->children_.push_back(&o->transform_);
        // Activity is copied straight from the parent, so an object made under an inactive parent
        // starts inactive in the hierarchy.
        o->activeInHierarchy_ = parent->gameObject().activeInHierarchy();
    } else {
        roots_.push_back(o);
    }
    return o;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    struct Walk {
        static void Run(GameObject& o, const std::function<void(GameObject&)>& fn) {
            fn(o);
            for (Transform* c : o.transform().children())
                Run(c->gameObject(), fn);
        }
    };
    // roots_ is walked in place, so a callback that added or removed a root would invalidate this
    // loop.
    for (GameObject* r : roots_)
        Walk::Run(*r, fn);
}

GameObject* Scene::FindPath(std::string_view path) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    // Roots may share a name, and a root that lacks the rest of the path doesn't end the search.
    // With two roots "A" of which only the second has a child "B", "/A/B" finds the second one's
    // child.
    for (GameObject* r : roots_) {
        if (r->name() != first) continue;
        if (slash == std::string_view::npos) return r;
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void Scene::RemoveRoot(GameObject* o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), o), roots_.end());
}

std::unique_ptr<GameObject> Scene::Release(GameObject* o) {
    // Swap with the last: ownership order means nothing (traversal follows the hierarchy), and
    // destroying many objects in one frame stays linear.
    const std::size_t i = o->sceneSlot_;
    assert(i < objects_.size() && objects_[i].get() == o);
    std::unique_ptr<GameObject> out = std::move(objects_[i]);
    // Releasing b from [a, b, c, d] moves d into slot 1 and sets its sceneSlot_ to 1, giving [a,
    // d, c]. The last object has nothing to swap with and is just popped.
    if (i + 1 != objects_.size()) {
        objects_[i] = std::move(objects_.back());
        objects_[i]->sceneSlot_ = i;
    }
    objects_.pop_back();
    return out;
}

void Scene::Adopt(std::unique_ptr<GameObject> o) {
    o->sceneSlot_ = objects_.size();
    objects_.push_back(std::move(o));
}

namespace {
std::map<std::string, BuildList::Builder>& Builders() {
    static std::map<std::string, BuildList::Builder> builders;
    return builders;
}
} // namespace

void BuildList::RegisterBuilder(const std::string& name, Builder b) {
    Builders()[name] = std::move(b);
}

std::string BuildList::LoadFile(const std::string& path, const std::string& contentDir) {
    Json doc;
    if (std::string e = ReadContentJson(path, doc); !e.empty())
        return path + ": " + (e.rfind("cannot open", 0) == 0 ? "cannot open the build list" : e);
    if (!doc.is_object() || !doc.contains("scenes") || !doc["scenes"].is_array())
        return path + ": expected {\"scenes\": [{\"name\": ..., \"file\": ...}]}";
    // Entries gather here and join entries_ only after the whole file has passed, so an error
    // leaves the list as it was.
    std::vector<BuildEntry> entries;
    for (std::size_t i = 0; i < doc["scenes"].size(); ++i) {
        const Json& s = doc["scenes"][i];
        const std::string where = path + ": scenes[" + std::to_string(i) + "]: ";
        const char* shape = "expected {\"name\": string, \"file\" or \"builder\": string}";
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return where + shape;
        const std::string name = s["name"].get<std::string>();
        if (s.contains("file") && s["file"].is_string()) {
            entries.push_back({name, contentDir + "/" + s["file"].get<std::string>(), {}});
        } else if (s.contains("builder") && s["builder"].is_string()) {
            const std::string builder = s["builder"].get<std::string>();
            auto it = Builders().find(builder);
            if (it == Builders().end()) return where + "unknown builder '" + builder + "'";
            // The builder and contentDir are captured by copy: the entry outlives this call, and
            // registering the name again later doesn't change it.
            entries.push_back(
                {name, "", [b = it->second, contentDir](Scene& scene) { return b(scene, contentDir); }});
        } else {
            return where + shape;
        }
    }
    if (doc.contains("runObjects")) {
        if (!doc["runObjects"].is_string()) return path + ": runObjects must be a file name";
        runObjects_ = contentDir + "/" + doc["runObjects"].get<std::string>();
    }
    for (auto& e : entries)
        entries_.push_back(std::move(e));
    return {};
}

int BuildList::IndexOf(std::string_view name) const {
    // Duplicate names are accepted on loading; the lowest index wins here.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].name == name) return static_cast<int>(i);
    return -1;
}

void SceneManager::LoadScene(int buildIndex) {
    Runtime::Current().RequestLoad(buildIndex);
}
void SceneManager::LoadScene(std::string_view name) {
    Runtime::Current().RequestLoad(name);
}
Scene& SceneManager::GetActiveScene() {
    return Runtime::Current().activeScene();
}
int SceneManager::sceneCountInBuildSettings() {
    return Runtime::Current().buildList().size();
}

} // namespace rb
