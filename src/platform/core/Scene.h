#pragma once
// A scene owns its game objects. The runtime holds the loaded scene and the scene of survivors
// (objects marked with DontDestroyOnLoad). A scene being built by the loader is not live: its
// objects get no callbacks until the runtime installs it.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"

namespace rb {

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return live_; }

    // A new active object at the end of the root list, or of parent's children.
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    const std::vector<GameObject*>& rootObjects() const { return roots_; }
    std::size_t objectCount() const { return objects_.size(); }

    // Depth first, in hierarchy order; the callback may not create or destroy objects.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    // "/Root/Child/..." by names; the first match at each level; nullptr when absent.
    GameObject* FindPath(std::string_view path) const;

private:
    friend class Runtime;
    friend class GameObject;
    friend class Transform;
    friend void DontDestroyOnLoad(GameObject*);
    void AddRoot(GameObject* o) { roots_.push_back(o); }
    void RemoveRoot(GameObject* o);
    std::unique_ptr<GameObject> Release(GameObject* o);
    void Adopt(std::unique_ptr<GameObject> o);

    std::string name_;
    int buildIndex_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_; // owned, in no particular order
    std::vector<GameObject*> roots_;                   // hierarchy order
};

// Build list: build index -> scene name and how to build it (a scene file, or code for fixtures).
struct BuildEntry {
    std::string name;
    std::string file; // scene file; empty when `build` is set
    // Fills the scene; returns "" or an error. Used by test fixtures and generated scenes.
    std::function<std::string(Scene&)> build;
};

class BuildList {
public:
    int Add(BuildEntry e) {
        entries_.push_back(std::move(e));
        return static_cast<int>(entries_.size()) - 1;
    }
    // Reads content/builds/*.json: {"scenes": [{"name": "MainMenu", "file": "scenes/MainMenu.json"},
    // {"name": "TestRide", "builder": "TestRide"}], "runObjects": "prefabs/RunObjects.json"};
    // files are relative to contentDir, builders are scenes built in code, registered by name.
    // "runObjects" (optional) names the objects the first scene carries that live for the whole
    // run, for a run that starts at another scene to make first. Returns "" or an error.
    std::string LoadFile(const std::string& path, const std::string& contentDir);
    // The run objects' file (a prefab: {"objects": [...]}), a full path; empty when the build has none.
    const std::string& runObjects() const { return runObjects_; }
    // A scene built in code that build lists can name; it receives the content directory.
    using Builder = std::function<std::string(Scene&, const std::string& contentDir)>;
    static void RegisterBuilder(const std::string& name, Builder b);
    const BuildEntry* At(int index) const {
        return index >= 0 && index < static_cast<int>(entries_.size()) ? &entries_[index] : nullptr;
    }
    int IndexOf(std::string_view name) const;
    int size() const { return static_cast<int>(entries_.size()); }
    void Clear() {
        entries_.clear();
        runObjects_.clear();
    }

private:
    std::vector<BuildEntry> entries_;
    std::string runObjects_;
};

class SceneManager {
public:
    // Takes effect at the end of the frame. An unknown index or name is logged as an error and
    // nothing happens.
    static void LoadScene(int buildIndex);
    static void LoadScene(std::string_view name);
    static Scene& GetActiveScene();
    static int sceneCountInBuildSettings();
};

} // namespace rb
