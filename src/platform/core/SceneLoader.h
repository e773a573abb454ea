#pragma once
// Scene files (JSON, in content/scenes):
//
//   {"objects": [
//      {"name": "Canvas", "tag": "Untagged", "layer": "UI", "active": true,
//       "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1],      // local values
//       "components": [{"type": "Gamemanager", "enabled": true, "fields": {"level": 3}}],
//       "children": [ ... ]},
//      {"generate": "course", ...}                                            // expanded by a generator
//   ]}
//
// Loading is all-or-nothing: every object is created and every field set, or the first error is
// returned ("<file>: <object path>: <Type>.<field>: <what>") and the scene is left for the caller
// to throw away. Fields are set after every object exists, so references may point anywhere in
// the file. Nothing here runs Awake; the runtime does once the scene is installed.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Status.h"

namespace rb {

class SceneLoader {
public:
    // Reads and builds a scene file into `scene`; a failure says what is wrong.
    static Status LoadFile(const std::string& path, Scene& scene);
    // The same from text; `label` names the source in errors.
    static Status LoadText(std::string_view text, const std::string& label, Scene& scene);
    static Status LoadJson(const Json& doc, const std::string& label, Scene& scene);
    // Adds the object entries of `objects` (an array in the scene-file format) to a scene that may
    // already be live, under `parent` (null: at the top). References resolve within the whole
    // scene. On error the objects made so far stay; callers give it entries they trust (prefab
    // builders), or throw the scene away.
    static Status Instantiate(const Json& objects, const std::string& label, Scene& scene,
                              Transform* parent = nullptr);

    // Generators turn one compact entry ({"generate": "<name>", ...}) into object entries (an
    // array of the same format) while the file loads; courses use this.
    using Generator = std::function<Status(const Json& entry, Json& objectsOut)>;
    static void RegisterGenerator(const std::string& name, Generator g);
    static void ClearGenerators();

    // A generator may also run on demand. `deferredRoots` checks the entry and names the root
    // objects its output will hold, cheaply (it must not build). The scene then gets just those
    // roots, empty and inactive, keeping the entry as data; the first time one of them is set
    // active (or BuildDeferred asks) the generator runs, and each root of its output, which must
    // start inactive, fills the placeholder of its name: tag, layer, transform, components,
    // children, all linked before the placeholder wakes. An error then is logged and leaves the
    // placeholders as they are.
    using RootNames = std::function<Status(const Json& entry, std::vector<std::string>& names)>;
    static void RegisterGenerator(const std::string& name, Generator g, RootNames deferredRoots);
    // Builds what `o` waits for (nothing when it waits for nothing).
    static Status BuildDeferred(GameObject& o);
    // The same for every placeholder in the scene: the whole scene as if nothing were deferred.
    static Status BuildDeferred(Scene& scene);

    // Layer names usable in scene files beside plain numbers 0..31.
    static int LayerFromName(std::string_view name); // -1 when unknown
    static void SetLayerName(int layer, std::string name);
};

} // namespace rb
