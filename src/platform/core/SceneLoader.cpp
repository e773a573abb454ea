/*
 * Builds game objects from scene JSON in two passes. The first creates objects, sets their
 * transforms and adds components, queuing each component's "fields"; the second, Link, writes
 * those fields once the objects exist, so a reference may point to an object further down the
 * file. A generator entry is expanded into more JSON that takes the same route, or, if its
 * generator can name its roots beforehand, leaves inactive placeholders that BuildDeferred fills
 * on request. Inside the builder an empty string means success, and the first error stops the load
 * with the label and object path in front.
 */
#include "platform/core/SceneLoader.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/core/Component.h"
#include "platform/core/ContentFile.h"
#include "platform/core/GameObject.h"
#include "platform/core/Reflect.h"

namespace rb {

// A generator entry waiting for one of its placeholders to be asked for.
struct DeferredContent {
    std::string generator;
    Json entry;
    std::string label; // the scene file, for errors
    // Tested before each use, since a placeholder may be gone by the time the entry is built.
    std::vector<Ref<GameObject>> roots;

    // The placeholders of one entry share a single DeferredContent, so asking for one of them
    // builds them all.
    static void Attach(GameObject& o, const std::shared_ptr<DeferredContent>& d) { o.deferred_ = d; }
};

namespace {

struct GeneratorEntry {
    SceneLoader::Generator build;
    SceneLoader::RootNames deferredRoots; // set: built when asked
};

std::map<std::string, GeneratorEntry>& Generators() {
    static std::map<std::string, GeneratorEntry> g;
    return g;
}

// Layers without a name here, 3 and 6 to 31, stay blank until SetLayerName fills them. The table
// is shared by all scenes.
std::array<std::string, 32>& LayerNames() {
    static std::array<std::string, 32> names = [] {
        std::array<std::string, 32> n;
        n[0] = "Default";
        n[1] = "TransparentFX";
        n[2] = "Ignore Raycast";
        n[4] = "Water";
        n[5] = "UI";
        return n;
    }();
    return names;
}

// JSON has no comments, so keys such as "//" or "//note" are skipped wherever the loader checks or
// reads keys.
bool IsCommentKey(const std::string& k) {
    return k.size() >= 2 && k[0] == '/' && k[1] == '/';
}

// Resolves paths inside the scene being built. A path segment that names two siblings is an
// error: references must say exactly which object they mean.
class SceneLinks : public LinkContext {
public:
    explicit SceneLinks(Scene& s) : scene_(s) {}
    // Walks the path one segment at a time. `at` is the object reached so far; while it is null
    // the walk stands at the top of the scene and `level` points to the roots. From /House/Lamp,
    // "../Door" goes up to House and then down to its child Door. An empty path or "." gives
    // `from` itself, while "/" alone names no object and is an error.
    GameObject* ResolveObject(std::string_view path, GameObject* from, std::string& error) override {
        // `path` is eaten up by the walk, so the errors need this copy.
        std::string full(path);
        const std::vector<Transform*>* level = nullptr;
        std::vector<Transform*> roots;
        Transform* at = nullptr;
        if (!path.empty() && path.front() == '/') {
            for (GameObject* r : scene_.rootObjects())
                roots.push_back(&r->transform());
            level = &roots;
            path.remove_prefix(1);
        } else {
            if (!from) {
                error = "relative path '" + full + "' has no object to start from";
                return nullptr;
            }
            at = &from->transform();
        }
        std::string walked = at ? "" : "";
        while (!path.empty()) {
            auto slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
            // Doubled and trailing slashes are skipped, so "/House//Door/" equals "/House/Door".
            if (part.empty() || part == ".") {
                if (!at && part == ".") {
                    error = "bad path '" + full + "'";
                    return nullptr;
                }
                continue;
            }
            if (part == "..") {
                if (!at || !at->parent()) {
                    // One step above a root is allowed, which lets "../Yard" on a root reach a
                    // sibling root. A second ".." arrives with `at` null and fails below.
                    if (at && !at->parent()) {
                        // Above a root: the scene's top level.
                        roots.clear();
                        for (GameObject* r : scene_.rootObjects())
                            roots.push_back(&r->transform());
                        level = &roots;
                        at = nullptr;
                        continue;
                    }
                    error = "path '" + full + "' climbs above the top of the scene";
                    return nullptr;
                }
                at = at->parent();
                continue;
            }
            // `level` is set on both ways to a null `at`, the leading slash and the climb above a
            // root, so it can be dereferenced here.
            const std::vector<Transform*>& candidates = at ? at->children() : *level;
            Transform* found = nullptr;
            int count = 0;
            for (Transform* t : candidates)
                if (t->gameObject().name() == part) {
                    // The count runs on past the first match because the error reports how many
                    // there are.
                    if (!found) found = t;
                    ++count;
                }
            if (count == 0) {
                error = "no object at '" + full + "'";
                return nullptr;
            }
            if (count > 1) {
                error = "path '" + full + "' is ambiguous: " + std::to_string(count) + " objects named '" +
                        std::string(part) + "' there";
                return nullptr;
            }
            at = found;
        }
        if (!at) {
            error = "bad path '" + full + "'";
            return nullptr;
        }
        return &at->gameObject();
    }

private:
    Scene& scene_;
};

// A component's field values, held back until Link. `fields` points into the JSON rather than
// copying it, so the document, or the generated array it came from, must stay alive and unchanged
// until then.
struct PendingFields {
    Component* component;
    GameObject* object;
    std::string path;
    const Json* fields;
};

// Objects inside objects (children, and what generators make inside what they make), and
// generator entries in one load. Scene files are far below both; the caps turn a file nested
// without end, or a generator that feeds itself, into an error instead of a stack overflow.
constexpr int kMaxObjectDepth = 64;
constexpr int kMaxGenerated = 10000;

// Serves one load: Objects or Complete fills the scene, and Link comes last. It keeps a reference
// to the label, so the caller's string must outlive it.
class Builder {
public:
    Builder(const std::string& label, Scene& scene) : label_(label), scene_(scene) {}

    std::string Objects(const Json& list, Transform* parent, const std::string& parentPath) {
        const std::string where = parentPath.empty() ? "/" : parentPath;
        if (!list.is_array()) return Fail(where, "\"objects\"/\"children\" must be an array");
        // The outermost list runs at depth 0, so 64 nested lists pass and the 65th is refused. A
        // generator's output counts as a level too, since it comes back through here.
        if (depth_ >= kMaxObjectDepth)
            return Fail(where, "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        ++depth_;
        std::string e;
        for (const Json& entry : list)
            if (e = Object(entry, parent, parentPath); !e.empty()) break;
        // Reached on an error as well, because the loop breaks instead of returning.
        --depth_;
        return e;
    }

    // Must run after all objects and components have been created. Relative paths in a field start
    // at the object that carries the component, which is why each entry keeps its object.
    std::string Link() {
        SceneLinks links(scene_);
        for (const PendingFields& p : pending_) {
            const TypeInfo* type = p.component->type();
            for (auto it = p.fields->begin(); it != p.fields->end(); ++it) {
                if (IsCommentKey(it.key())) continue;
                const FieldInfo* f = type->FindField(it.key());
                if (!f) return Fail(p.path, type->name + "." + it.key() + ": unknown field");
                std::string e = f->set(static_cast<void*>(p.component), it.value(), links, p.object);
                if (!e.empty()) return Fail(p.path, type->name + "." + it.key() + ": " + e);
            }
        }
        return {};
    }

private:
    std::string Fail(const std::string& path, const std::string& what) {
        return label_ + ": " + path + ": " + what;
    }

    std::string Object(const Json& entry, Transform* parent, const std::string& parentPath) {
        if (!entry.is_object())
            return Fail(parentPath.empty() ? "/" : parentPath, "an object entry must be a JSON object");
        // Comes before the name and key checks: a generator entry needs no name, and its other
        // keys are passed to the generator as they are.
        if (entry.contains("generate")) return Generate(entry, parent, parentPath);
        if (!entry.contains("name") || !entry["name"].is_string())
            return Fail(parentPath.empty() ? "/" : parentPath, "an object needs a \"name\" string");
        const std::string name = entry["name"].get<std::string>();
        const std::string path = parentPath + "/" + name;
        // Paths are split at '/', so an object with a slash in its name could not be referred to.
        if (name.empty() || name.find('/') != std::string::npos)
            return Fail(path, "an object name may not be empty or hold '/'");
        // Keys are checked before the object is created, so a misspelt one is reported without
        // leaving an object behind.
        for (auto it = entry.begin(); it != entry.end(); ++it) {
            static const char* known[] = {"name",     "tag",   "layer",      "active",  "position",
                                          "rotation", "scale", "components", "children"};
            bool ok = IsCommentKey(it.key());
            for (const char* k : known)
                ok = ok || it.key() == k;
            if (!ok) return Fail(path, "unknown key '" + it.key() + "'");
        }
        return Fill(entry, *scene_.CreateObject(name, parent), path);
    }

    // Everything of an entry but its name, onto `o`. References in its fields resolve at Link().
    std::string Fill(const Json& entry, GameObject& target, const std::string& path) {
        GameObject* o = &target;
        if (entry.contains("tag")) {
            if (!entry["tag"].is_string()) return Fail(path, "tag: expected a string");
            o->SetTag(entry["tag"].get<std::string>());
        }
        if (entry.contains("layer")) {
            const Json& l = entry["layer"];
            int layer = -1;
            // The range is tested on 64 bits before narrowing to int; otherwise 4294967297 could
            // turn into layer 1. A fraction, a negative number or an unknown name leaves -1, which
            // the next check refuses.
            if (l.is_number_integer() && l.get<int64_t>() >= 0 && l.get<int64_t>() <= 31)
                layer = l.get<int>();
            else if (l.is_string())
                layer = SceneLoader::LayerFromName(l.get<std::string>());
            if (layer < 0 || layer > 31)
                return Fail(path, "layer: expected 0..31 or a layer name, got " + JsonExcerpt(l));
            o->SetLayer(layer);
        }
        // Set before the components are added. In a live scene a component added to an active
        // object wakes at once, so an entry with "active": false keeps its components asleep until
        // Link has written their fields.
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) return Fail(path, "active: expected a bool");
            o->SetActive(entry["active"].get<bool>());
        }
        float v[3];
        Transform& t = o->transform();
        if (entry.contains("position")) {
            auto e = detail::ReadFloats(entry["position"], v, 3, 3, "position [x, y, z]");
            if (!e.empty()) return Fail(path, e);
            t.SetLocalPosition({v[0], v[1], v[2]});
        }
        if (entry.contains("rotation")) {
            auto e = detail::ReadFloats(entry["rotation"], v, 3, 3, "rotation, Euler degrees [x, y, z]");
            if (!e.empty()) return Fail(path, e);
            t.SetLocalEulerAngles({v[0], v[1], v[2]});
        }
        if (entry.contains("scale")) {
            auto e = detail::ReadFloats(entry["scale"], v, 3, 3, "scale [x, y, z]");
            if (!e.empty()) return Fail(path, e);
            t.SetLocalScale({v[0], v[1], v[2]});
        }
        if (entry.contains("components")) {
            const Json& list = entry["components"];
            if (!list.is_array()) return Fail(path, "components: expected an array");
            for (const Json& c : list) {
                std::string e = AddComponent(c, *o, path);
                if (!e.empty()) return e;
            }
        }
        // Children come last, since CreateObject copies the activity this object has by then.
        if (entry.contains("children")) return Objects(entry["children"], &t, path);
        return {};
    }

    std::string AddComponent(const Json& c, GameObject& o, const std::string& path) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            return Fail(path, "a component needs a \"type\" string");
        const std::string typeName = c["type"].get<std::string>();
        // Also catches a field value written next to "type" instead of inside "fields", hence the
        // hint in the message.
        for (auto it = c.begin(); it != c.end(); ++it)
            if (it.key() != "type" && it.key() != "enabled" && it.key() != "fields" &&
                !IsCommentKey(it.key()))
                return Fail(path,
                            typeName + ": unknown key '" + it.key() + "' (field values go in \"fields\")");
        const TypeInfo* type = TypeRegistry::Get().Find(typeName);
        if (!type || !type->isComponent) return Fail(path, "unknown component type '" + typeName + "'");
        if (!type->create) return Fail(path, "component type '" + typeName + "' cannot be created");
        Component* comp = o.AddComponent(*type);
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) return Fail(path, typeName + ".enabled: expected a bool");
            comp->SetEnabled(c["enabled"].get<bool>());
        }
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) return Fail(path, typeName + ": \"fields\" must be an object");
            // Only queued: the objects these values refer to may not exist yet.
            pending_.push_back({comp, &o, path, &c["fields"]});
        }
        return {};
    }

    // Expands an entry in place: the generator fills a JSON array, whose entries are then built
    // under the same parent as if they had stood in the file. They may themselves be generator
    // entries, which brings the build back here.
    std::string Generate(const Json& entry, Transform* parent, const std::string& parentPath) {
        const std::string where = parentPath.empty() ? "/" : parentPath;
        if (!entry["generate"].is_string()) return Fail(where, "generate: expected a generator name");
        const std::string name = entry["generate"].get<std::string>();
        auto it = Generators().find(name);
        if (it == Generators().end()) return Fail(where, "unknown generator '" + name + "'");
        if (it->second.deferredRoots) return Defer(it->second, name, entry, parent, where);
        // Entries put off by Defer have already returned, so only those expanded in place count.
        // The 10000th still passes.
        if (++generatedCount_ > kMaxGenerated)
            return Fail(where,
                        "more than " + std::to_string(kMaxGenerated) + " generated entries in one load");
        // An entry that makes itself again, directly or through others, would never end.
        std::string step = name;
        // The file is part of the step, so one generator may nest as long as the files differ. The
        // path is normalised first: "./a/../b.json" and "b.json" are the same step. A generator
        // entry without a file can't occur inside its own output.
        if (entry.contains("file") && entry["file"].is_string())
            step += " " + std::filesystem::path(entry["file"].get<std::string>()).lexically_normal().string();
        if (std::find(chain_.begin(), chain_.end(), step) != chain_.end()) {
            std::string cycle;
            for (const std::string& s : chain_)
                cycle += s + " -> ";
            return Fail(where, "generate " + name + ": a cycle: " + cycle + step);
        }
        // Generated entries must outlive linking, which reads their "fields".
        generated_.push_back(std::make_unique<Json>(Json::array()));
        Json& out = *generated_.back();
        if (Status s = it->second.build(entry, out); !s)
            return Fail(where, "generate " + name + ": " + s.message());
        chain_.push_back(std::move(step));
        std::string e = Objects(out, parent, parentPath);
        // Popped on failure too. The chain holds just the entries that enclose the current one, so
        // two siblings may use the same file.
        chain_.pop_back();
        return e;
    }

    // The generator's roots as empty inactive objects that keep the entry until one is asked for.
    std::string Defer(const GeneratorEntry& g, const std::string& name, const Json& entry, Transform* parent,
                      const std::string& where) {
        std::vector<std::string> roots;
        if (Status s = g.deferredRoots(entry, roots); !s)
            return Fail(where, "generate " + name + ": " + s.message());
        auto pending = std::make_shared<DeferredContent>();
        pending->generator = name;
        // Entry and label are copied, since the document being loaded may be gone when the content
        // is asked for.
        pending->entry = entry;
        pending->label = label_;
        for (const std::string& root : roots) {
            GameObject* o = scene_.CreateObject(root, parent);
            o->SetActive(false);
            DeferredContent::Attach(*o, pending);
            pending->roots.emplace_back(o);
        }
        return {};
    }

public:
    // Runs a deferred generator into its placeholders, which are still inactive: nothing wakes
    // before every field is linked.
    std::string Complete(const DeferredContent& d) {
        // Looked up again by name, so a generator removed since the placeholders were made is
        // reported here.
        auto it = Generators().find(d.generator);
        if (it == Generators().end()) return label_ + ": unknown generator '" + d.generator + "'";
        generated_.push_back(std::make_unique<Json>(Json::array()));
        Json& out = *generated_.back();
        if (Status s = it->second.build(d.entry, out); !s)
            return label_ + ": generate " + d.generator + ": " + s.message();
        for (const Json& root : out) {
            const std::string name = root.is_object() && root.contains("name") && root["name"].is_string()
                                         ? root["name"].get<std::string>()
                                         : std::string();
            // Generated roots are matched to placeholders by name and filled in place, so
            // references already made to a placeholder keep pointing at the finished object.
            GameObject* target = nullptr;
            for (const Ref<GameObject>& r : d.roots)
                if (r && r->name() == name) target = r.get();
            // Used for messages only. The placeholder may sit under a parent that this path leaves
            // out.
            const std::string path = "/" + name;
            if (!target) return Fail(path, "generate " + d.generator + ": made a root it did not name");
            // A missing "active" is refused as well: the root has to say false, so Fill can't
            // switch the placeholder on before Link has run.
            if (!root.contains("active") || root["active"] != false)
                return Fail(path, "generate " + d.generator + ": a root made on demand must start inactive");
            if (std::string e = Fill(root, *target, path); !e.empty()) return e;
        }
        return Link();
    }

    const std::string& label_;
    Scene& scene_;
    int depth_ = 0;                  // Objects calls under way
    int generatedCount_ = 0;         // generator entries expanded so far
    std::vector<std::string> chain_; // the generator entries being expanded, outermost first
    std::vector<PendingFields> pending_;
    std::vector<std::unique_ptr<Json>> generated_;
};

} // namespace

Status SceneLoader::LoadFile(const std::string& path, Scene& scene) {
    std::string text;
    if (std::string e = ReadContentFile(path, text); !e.empty()) return Status::Fail(path + ": " + e);
    return LoadText(text, path, scene);
}

// `doc` lives until LoadJson returns, and so through Link, which reads field values out of it.
Status SceneLoader::LoadText(std::string_view text, const std::string& label, Scene& scene) {
    Json doc;
    if (std::string e = ParseJson(text, doc); !e.empty()) return Status::Fail(label + ": " + e);
    return LoadJson(doc, label, scene);
}

// Stops at the first error and rolls nothing back: `scene` keeps the objects made up to then.
Status SceneLoader::LoadJson(const Json& doc, const std::string& label, Scene& scene) {
    if (!doc.is_object() || !doc.contains("objects"))
        return Status::Fail(label + ": /: expected {\"objects\": [...]}");
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && !IsCommentKey(it.key()))
            return Status::Fail(label + ": /: unknown key '" + it.key() + "'");
    Builder b(label, scene);
    try {
        std::string e = b.Objects(doc["objects"], nullptr, "");
        if (e.empty()) e = b.Link();
        return Status::FromError(std::move(e));
    } catch (const Json::exception& e) {
        // Codecs check types before reading; this only catches what slipped past them.
        return Status::Fail(label + ": unreadable value: " + e.what());
    }
}

// Returns success without doing anything if the object holds no deferred content. As the entry is
// let go before it is built, a second request also does nothing, even after a failure.
Status SceneLoader::BuildDeferred(GameObject& o) {
    // This copy of the pointer keeps the entry and its label alive once the placeholders have
    // dropped theirs; the builder refers to that label.
    std::shared_ptr<DeferredContent> d = o.deferred_;
    if (!d) return {};
    // Asked once: every placeholder of the entry lets go of it before anything is made.
    for (const Ref<GameObject>& r : d->roots)
        if (r) r->deferred_.reset();
    Builder b(d->label, o.scene());
    try {
        return Status::FromError(b.Complete(*d));
    } catch (const Json::exception& e) {
        return Status::Fail(d->label + ": unreadable value: " + e.what());
    }
}

Status SceneLoader::BuildDeferred(Scene& scene) {
    // Collected first, because building creates objects and that isn't allowed during
    // ForEachObject. Of several placeholders sharing an entry the first builds it and the others
    // find nothing left to do. Placeholders that appear during the building are not in this list
    // and keep waiting.
    std::vector<Ref<GameObject>> waiting;
    scene.ForEachObject([&](GameObject& o) {
        if (o.deferred_) waiting.emplace_back(&o);
    });
    for (const Ref<GameObject>& o : waiting)
        if (o)
            if (Status s = BuildDeferred(*o); !s) return s;
    return {};
}

// Takes the bare array, without the {"objects": ...} wrapper. References starting with '/' are
// resolved from the scene's roots, not from `parent`.
Status SceneLoader::Instantiate(const Json& objects, const std::string& label, Scene& scene,
                                Transform* parent) {
    Builder b(label, scene);
    try {
        // The parent path only labels errors: under /House/Room an object Chair is reported as
        // /Room/Chair.
        std::string e = b.Objects(objects, parent, parent ? "/" + parent->gameObject().name() : "");
        if (e.empty()) e = b.Link();
        return Status::FromError(std::move(e));
    } catch (const Json::exception& e) {
        return Status::Fail(label + ": unreadable value: " + e.what());
    }
}

void SceneLoader::RegisterGenerator(const std::string& name, Generator g) {
    // A null RootNames is what makes Generate expand the entry at once. Registering a name again
    // replaces its generator.
    Generators()[name] = {std::move(g), nullptr};
}
void SceneLoader::RegisterGenerator(const std::string& name, Generator g, RootNames deferredRoots) {
    Generators()[name] = {std::move(g), std::move(deferredRoots)};
}
// Placeholders still waiting keep only the generator's name, so building one after this fails
// unless that name has been registered again.
void SceneLoader::ClearGenerators() {
    Generators().clear();
}

int SceneLoader::LayerFromName(std::string_view name) {
    const auto& names = LayerNames();
    // Unnamed layers are skipped, so an empty name matches none of them and gives -1.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (!names[i].empty() && names[i] == name) return static_cast<int>(i);
    return -1;
}

void SceneLoader::SetLayerName(int layer, std::string name) {
    // A layer outside 0 to 31 is ignored without an error.
    if (layer >= 0 && layer < 32) LayerNames()[static_cast<std::size_t>(layer)] = std::move(name);
}

} // namespace rb
