#pragma once
// Reflection: every component type (and every plain struct used as a field) describes itself once,
// explicitly: its name, its fields under the names scene files use, and its named operations (none
// or one int, float, bool or string argument). Scene files, UI bindings, SendMessage, Invoke and the
// scenario runner all go through it.
//
// Registration uses the builders of Reflect.h, one function per source folder, called from app/.
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace rb {

using Json = nlohmann::json;

class Component;
class GameObject;

enum class ArgKind : uint8_t { None, Int, Float, Bool, String };
std::string_view ArgKindName(ArgKind k);

// The argument of a named operation.
struct Arg {
    ArgKind kind = ArgKind::None;
    int32_t i = 0;
    float f = 0;
    bool b = false;
    std::string s;

    static Arg None() { return {}; }
    static Arg Int(int32_t v) {
        Arg a;
        a.kind = ArgKind::Int;
        a.i = v;
        return a;
    }
    static Arg Float(float v) {
        Arg a;
        a.kind = ArgKind::Float;
        a.f = v;
        return a;
    }
    static Arg Bool(bool v) {
        Arg a;
        a.kind = ArgKind::Bool;
        a.b = v;
        return a;
    }
    static Arg String(std::string v) {
        Arg a;
        a.kind = ArgKind::String;
        a.s = std::move(v);
        return a;
    }
};

// Parses text into the argument an operation expects ("7", "0.5", "true", any text); false on a
// mismatch, with error set.
bool ParseArg(ArgKind kind, std::string_view text, Arg& out, std::string& error);
// Reads a JSON value as the argument kind; false on a mismatch.
bool ArgFromJson(ArgKind kind, const Json& value, Arg& out, std::string& error);

// Resolves object paths while a scene file loads, or while the runner sets a field.
// Paths: "/Root/Child" from the top of the scene; anything else is relative to `from`
// ("Child/Grandchild", ".." for the parent, "." for `from` itself).
class LinkContext {
public:
    virtual ~LinkContext() = default;
    // The object at path, or nullptr with error set ("no object at /A/B", "/A/B is ambiguous ...").
    virtual GameObject* ResolveObject(std::string_view path, GameObject* from, std::string& error) = 0;
};

struct FieldInfo {
    std::string name;
    std::string typeName; // for error messages: "int", "Vector3", "reference to Text", ...
    // `self` is the Component* (as void*) for component types, the struct itself for struct types.
    // Returns "" on success, else what was wrong with the value.
    std::function<std::string(void* self, const Json& value, LinkContext& ctx, GameObject* owner)> set;
    std::function<Json(const void* self)> get;
};

struct OpInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const Arg& arg)> call;
};

class TypeInfo {
public:
    std::string name;
    const TypeInfo* base = nullptr;
    bool isComponent = false;
    const std::type_info* cppType = nullptr;
    uint32_t callbacks = 0; // Component::CallbackMaskOf of the type
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<OpInfo> ops;
    // How a reference to a component of this type reads in the runner's `get`
    // (default: {"name","active","enabled"}); a text label reads as its text.
    std::function<Json(const Component&)> describe;

    // Search this type, then its bases.
    const FieldInfo* FindField(std::string_view n) const;
    const OpInfo* FindOp(std::string_view n) const;
    bool IsA(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static TypeRegistry& Get();

    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(const std::type_info& t) const;
    // Adds a type (asserts the name is new) and returns it for the builder to fill in.
    TypeInfo& Add(std::string name, const std::type_info& cppType);
    const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
    // Registers the runtime's own base type "Component" (with its "enabled" field); done once.
    const TypeInfo& ComponentBase();

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> byName_;
    std::unordered_map<const std::type_info*, TypeInfo*> byType_;
};

// Describes a component reference the way the runner prints it: {"name","active","enabled"}, or
// what its type's `describe` says.
Json DescribeComponent(const Component& c);
Json DescribeObject(const GameObject& o);

// Calls a named operation, converting nothing: the caller has checked the argument kind.
void CallOp(Component& target, const OpInfo& op, const Arg& arg);

} // namespace rb
