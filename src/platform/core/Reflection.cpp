/*
 * Keeps the registered types and enums, and uses them to turn scene JSON into field values and
 * bindings and to run operations by name. Lookups go from a component's own type up through its
 * bases. Bindings are checked when read, so a wrong name, type or argument is reported at load,
 * and Invoke later finds the target again through its weak reference. Operation calls made here
 * pass through CallOp, which makes the argument kind match before the type-erased function runs.
 * Types and enums have to be registered before data that uses them is read.
 */
#include "platform/core/Reflection.h"

#include <cassert>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <map>

#include "platform/core/Debug.h"
#include "platform/core/Reflect.h"

namespace rb {

std::string_view ArgKindName(ArgKind k) {
    switch (k) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::String:
        return "a string";
    }
    return "?";
}

// Parses an argument given as text. The whole text must be used up, so trailing characters are an
// error. The output is reset first, so after a failure it holds the requested kind with its
// default value.
bool ParseArg(ArgKind kind, std::string_view text, Arg& out, std::string& error) {
    out = Arg{};
    out.kind = kind;
    switch (kind) {
    case ArgKind::None:
        if (!text.empty()) {
            error = "takes no argument";
            return false;
        }
        return true;
    case ArgKind::Int: {
        int32_t v = 0;
        auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
        // Two kinds of bad input are caught: "2147483648" sets ec because it doesn't fit in 32
        // bits, while "12a" parses as 12 but stops before the end of the text.
        if (ec != std::errc() || p != text.data() + text.size()) {
            error = "expected an int argument, got '" + std::string(text) + "'";
            return false;
        }
        out.i = v;
        return true;
    }
    case ArgKind::Float: {
        // strtof needs a terminating zero, which a string_view doesn't promise, hence the copy.
        std::string s(text);
        char* end = nullptr;
        float v = std::strtof(s.c_str(), &end);
        // Empty text needs its own test: strtof consumes nothing, so end already equals the end of
        // the string and the second test would accept it.
        if (s.empty() || end != s.c_str() + s.size()) {
            error = "expected a float argument, got '" + s + "'";
            return false;
        }
        out.f = v;
        return true;
    }
    case ArgKind::Bool:
        if (text == "true" || text == "1")
            out.b = true;
        else if (text == "false" || text == "0")
            out.b = false;
        else {
            error = "expected true or false, got '" + std::string(text) + "'";
            return false;
        }
        return true;
    case ArgKind::String:
        out.s = std::string(text);
        return true;
    }
    return false;
}

// The JSON counterpart of ParseArg. Cases that don't fit break out of the switch to the shared
// error message at the end. There is no conversion between kinds, except that an integer is
// accepted for a float.
bool ArgFromJson(ArgKind kind, const Json& v, Arg& out, std::string& error) {
    out = Arg{};
    out.kind = kind;
    switch (kind) {
    case ArgKind::None:
        if (!v.is_null()) {
            error = "takes no argument";
            return false;
        }
        return true;
    case ArgKind::Int:
        // The last test covers unsigned values too large for int64, which would turn negative in
        // the signed comparisons and could slip through.
        if (!v.is_number_integer() || v.get<int64_t>() < INT32_MIN || v.get<int64_t>() > INT32_MAX ||
            (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT32_MAX)))
            break;
        out.i = v.get<int32_t>();
        return true;
    case ArgKind::Float:
        if (!v.is_number()) break;
        out.f = v.get<float>();
        return true;
    case ArgKind::Bool:
        if (!v.is_boolean()) break;
        out.b = v.get<bool>();
        return true;
    case ArgKind::String:
        if (!v.is_string()) break;
        out.s = v.get<std::string>();
        return true;
    }
    error = "expected " + std::string(ArgKindName(kind)) + " argument, got " + JsonExcerpt(v);
    return false;
}

// ---------------------------------------------------------------------------------------------

const FieldInfo* TypeInfo::FindField(std::string_view n) const {
    // The type itself is searched before its bases, so a derived type can replace a base field by
    // registering the same name. Within one type the first registered entry wins.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == n) return &f;
    return nullptr;
}

// Uses the same order as FindField: an operation registered on a derived type hides one of the
// same name on its base.
const OpInfo* TypeInfo::FindOp(std::string_view n) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& o : t->ops)
            if (o.name == n) return &o;
    return nullptr;
}

// True for the type itself as well. Comparing addresses is enough, because a type is described by
// a single TypeInfo that others point to.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::Get() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(const std::type_info& t) const {
    // type_info objects may be duplicated across shared objects; compare by identity first, then name.
    auto it = byType_.find(&t);
    if (it != byType_.end()) return it->second;
    // Only reached when the address is unknown, and it costs a walk over the registered types. It
    // is also the path for types that were not registered at all.
    for (const auto& [k, v] : byType_)
        if (*k == t) return v;
    return nullptr;
}

TypeInfo& TypeRegistry::Add(std::string name, const std::type_info& cppType) {
    assert(!byName_.count(name) && "type registered twice");
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->cppType = &cppType;
    // The TypeInfo sits on the heap behind a unique_ptr, so this pointer stays valid while types_
    // grows. Both maps, base links and bindings depend on that.
    TypeInfo* raw = info.get();
    types_.push_back(std::move(info));
    byName_[raw->name] = raw;
    byType_[&cppType] = raw;
    return *raw;
}

// Registers the root type on first use and returns the same entry afterwards. Component types
// reach it through their base links, so they all inherit the "enabled" property.
const TypeInfo& TypeRegistry::ComponentBase() {
    if (const TypeInfo* t = Find(typeid(Component))) return *t;
    TypeInfo& info = Add("Component", typeid(Component));
    info.isComponent = true;
    // Going through SetEnabled instead of writing a member lets the component react when scene
    // data changes the value.
    TypeBuilder<Component>(info).Property<bool>(
        "enabled", [](const Component& c) { return c.enabled(); },
        [](Component& c, bool on) { c.SetEnabled(on); });
    return info;
}

Json DescribeObject(const GameObject& o) {
    return Json{{"name", o.name()}, {"active", o.activeInHierarchy()}};
}

Json DescribeComponent(const Component& c) {
    // The nearest type with its own description wins, so a derived component uses its base's
    // unless it registers one. Without either, the general name, active and enabled object is
    // returned.
    for (const TypeInfo* t = c.type(); t; t = t->base)
        if (t->describe) return t->describe(c);
    return Json{{"name", c.gameObject().name()},
                {"active", c.gameObject().activeInHierarchy()},
                {"enabled", c.enabled()}};
}

void CallOp(Component& target, const OpInfo& op, const Arg& arg) {
    Arg a = arg;
    // Any difference in kind drops the value, not just a missing one: a Float 2.5 given to an Int
    // operation calls it with 0, not 2. Event values are converted by EventArg beforehand and
    // arrive here with the right kind.
    if (a.kind != op.arg) {
        // A binding or message without a value gives the operation its zero value.
        a = Arg{};
        a.kind = op.arg;
    }
    // The void* has to be made from a Component*, since Self turns it back into one before casting
    // to the concrete type.
    op.call(static_cast<void*>(&target), a);
}

// ---------------------------------------------------------------------------------------------
// Codec support

namespace detail {
namespace {
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};
// The map is built on first use, so enums can be registered from any place without depending on
// initialization order.
std::map<const std::type_info*, EnumInfo>& Enums() {
    static std::map<const std::type_info*, EnumInfo> m;
    return m;
}
// Keys are addresses, but the comparison is by type_info equality, so an enum is found even if
// another module has its own type_info object for it.
const EnumInfo* FindEnum(const std::type_info& t) {
    for (auto& [k, v] : Enums())
        if (*k == t) return &v;
    return nullptr;
}
} // namespace

// Checks the length before writing, so the output can't overflow if it holds maxCount floats. With
// [1, "a"] the first entry is already written when the error is found, which is why callers read
// into a local array and copy it only on success.
std::string ReadFloats(const Json& v, float* out, int minCount, int maxCount, const char* name) {
    if (!v.is_array() || static_cast<int>(v.size()) < minCount || static_cast<int>(v.size()) > maxCount)
        return TypeMismatch(name, v);
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (!v[i].is_number()) return TypeMismatch(name, v);
        out[i] = v[i].get<float>();
    }
    return {};
}

void RegisterEnumNames(const std::type_info& t, std::string name,
                       std::vector<std::pair<std::string, int>> values) {
    // Registering the same enum again replaces its earlier names.
    Enums()[&t] = EnumInfo{std::move(name), std::move(values)};
}

std::string EnumTypeName(const std::type_info& t) {
    const EnumInfo* e = FindEnum(t);
    return e ? e->name : std::string("unregistered enum");
}

std::string ReadEnum(const std::type_info& t, const Json& v, int& out) {
    const EnumInfo* e = FindEnum(t);
    if (!e) return "enum type not registered";
    // Only names are accepted. A number, even a valid enum value, falls through to the error,
    // which lists the allowed names.
    if (v.is_string()) {
        for (const auto& [n, x] : e->values)
            if (n == v.get<std::string>()) {
                out = x;
                return {};
            }
    }
    std::string names;
    for (const auto& [n, x] : e->values)
        names += (names.empty() ? "" : ", ") + n;
    return "expected one of " + e->name + " {" + names + "}, got " + JsonExcerpt(v);
}

Json WriteEnum(const std::type_info& t, int value) {
    // If two names share a value, the one registered first is written. A value without a name is
    // written as a plain number.
    if (const EnumInfo* e = FindEnum(t))
        for (const auto& [n, x] : e->values)
            if (x == value) return n;
    return value;
}

std::string StructTypeName(const std::type_info& t) {
    const TypeInfo* info = TypeRegistry::Get().Find(t);
    return info ? info->name : std::string("unregistered struct");
}

std::string ReadStruct(const std::type_info& t, void* self, const Json& v, LinkContext& ctx,
                       GameObject* owner) {
    const TypeInfo* info = TypeRegistry::Get().Find(t);
    if (!info) return "struct type not registered";
    if (!v.is_object()) return TypeMismatch(info->name + " {fields}", v);
    for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* f = info->FindField(it.key());
        if (!f) return "unknown field '" + it.key() + "' of " + info->name;
        std::string e = f->set(self, it.value(), ctx, owner);
        // The key is put in front of the error, so nested structs and lists build up a path: a bad
        // second number in list "xs" gives "xs: [1]: expected ...".
        if (!e.empty()) return it.key() + ": " + e;
    }
    return {};
}

Json WriteStruct(const std::type_info& t, const void* self) {
    const TypeInfo* info = TypeRegistry::Get().Find(t);
    Json o = Json::object();
    if (!info) return o;
    for (const auto& f : info->fields)
        o[f.name] = f.get(self);
    return o;
}

std::string ComponentTypeName(const std::type_info& t) {
    const TypeInfo* info = TypeRegistry::Get().Find(t);
    return "reference to " + (info ? info->name : std::string("component"));
}

std::string ReadObjectRef(const Json& v, LinkContext& ctx, GameObject* owner, GameObject*& out) {
    out = nullptr;
    // Null counts as success with an empty result. Callers that can't do without an object have to
    // test for it themselves, as ReadBinding does.
    if (v.is_null()) return {};
    if (!v.is_string()) return TypeMismatch("an object path or null", v);
    std::string error;
    out = ctx.ResolveObject(v.get<std::string>(), owner, error);
    return out ? std::string{} : error;
}

std::string ReadComponentRef(const std::type_info& t, const Json& v, LinkContext& ctx, GameObject* owner,
                             Component*& out) {
    out = nullptr;
    GameObject* o = nullptr;
    std::string e = ReadObjectRef(v, ctx, owner, o);
    // Two cases end here: a failed lookup returns its error, and a null reference returns the
    // empty string, which means success.
    if (!e.empty() || !o) return e;
    const TypeInfo* info = TypeRegistry::Get().Find(t);
    for (const auto& c : o->components()) {
        const Component& comp = *c;
        // With a registered type, components of derived types match too. Without one there is no
        // base chain to follow, so only the exact C++ type is accepted. The first match in
        // component order is taken.
        bool match = info ? (comp.type() && comp.type()->IsA(*info)) : typeid(comp) == t;
        if (match) {
            out = c.get();
            return {};
        }
    }
    return "object '" + v.get<std::string>() + "' has no " + (info ? info->name : std::string("such")) +
           " component";
}

// Fills a local Binding and moves it to the output at the very end, so an error leaves the old
// binding as it was.
std::string ReadBinding(const Json& v, LinkContext& ctx, GameObject* owner, Binding& out) {
    if (!v.is_object()) return TypeMismatch("binding {\"target\", \"type\", \"op\", \"arg\"}", v);
    // Unknown keys are errors, so a misspelled "arg" is reported instead of being silently
    // dropped.
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "target" && it.key() != "type" && it.key() != "op" && it.key() != "arg")
            return "unknown key '" + it.key() + "' in binding";
    // These tests must come before the lookups below, because reading a missing key with [] from a
    // const JSON object is undefined behaviour.
    if (!v.contains("target") || !v.contains("op") || !v["op"].is_string())
        return "a binding needs \"target\" (object path) and \"op\" (operation name)";
    Binding b;
    GameObject* target = nullptr;
    std::string e = ReadObjectRef(v["target"], ctx, owner, target);
    if (!e.empty()) return e;
    if (!target) return "binding target is null";
    b.target = target;
    b.operation = v["op"].get<std::string>();
    if (v.contains("type")) {
        if (!v["type"].is_string()) return TypeMismatch("a type name", v["type"]);
        const std::string typeName = v["type"].get<std::string>();
        b.type = TypeRegistry::Get().Find(typeName);
        if (!b.type || !b.type->isComponent) return "unknown type '" + typeName + "'";
        if (!target->GetComponent(*b.type))
            return "object '" + v["target"].get<std::string>() + "' has no " + typeName + " component";
        b.op = b.type->FindOp(b.operation);
        if (!b.op) return "unknown operation '" + b.operation + "' on " + typeName;
    } else {
        // Without a type, the first component that offers the operation supplies the OpInfo. It is
        // used to check that the name exists and to choose the kind of "arg"; at run time the call
        // goes by name again.
        for (const auto& c : target->components())
            if (c->type())
                if (const OpInfo* op = c->type()->FindOp(b.operation)) {
                    b.op = op;
                    break;
                }
        if (!b.op)
            return "no component of '" + v["target"].get<std::string>() + "' has an operation '" +
                   b.operation + "'";
    }
    if (v.contains("arg")) {
        // The key's presence alone is refused here, so even "arg": null is an error for such an
        // operation.
        if (b.op->arg == ArgKind::None) return "operation '" + b.operation + "' takes no argument";
        std::string err;
        if (!ArgFromJson(b.op->arg, v["arg"], b.arg, err)) return "operation '" + b.operation + "' " + err;
        b.hasArg = true;
    }
    out = std::move(b);
    return {};
}

Json WriteBinding(const Binding& b) {
    // Only the target's name is written, not its path, and a stored argument is left out. The
    // result describes the binding and isn't input for ReadBinding.
    Json o{{"target", b.target ? Json(b.target->name()) : Json(nullptr)}, {"op", b.operation}};
    if (b.type) o["type"] = b.type->name;
    return o;
}

} // namespace detail

// ---------------------------------------------------------------------------------------------

void Binding::Invoke() const {
    GameObject* t = target.get();
    // The target is a weak reference, so a binding to a destroyed object quietly does nothing.
    if (!t) return;
    if (type) {
        // The component was there when the binding was read but may have been removed since, so it
        // is looked up again on each call.
        if (Component* c = t->GetComponent(*type)) CallOp(*c, *op, hasArg ? arg : Arg{});
        return;
    }
    t->SendMessage(operation, hasArg ? arg : Arg{});
}

namespace {
// Converts the value of an event to the kind an operation takes. Numbers and bools convert among
// each other: true gives 1 for an Int, and 2.5 gives true for a Bool. Strings only fit String
// operations; a mismatch is logged and returns false, so the caller skips the call. An operation
// without argument accepts any value and ignores it.
bool EventArg(const Arg& v, const OpInfo& op, Arg& out) {
    out = Arg{};
    out.kind = op.arg;
    if (op.arg == ArgKind::None) return true;
    if (v.kind == ArgKind::String || op.arg == ArgKind::String) {
        if (v.kind != op.arg) {
            Debug::LogError("event value " + std::string(ArgKindName(v.kind)) + " does not fit " + op.name +
                            ", which takes " + std::string(ArgKindName(op.arg)));
            return false;
        }
        out.s = v.s;
        return true;
    }
    float f = v.kind == ArgKind::Float ? v.f
              : v.kind == ArgKind::Int ? static_cast<float>(v.i)
              : v.b                    ? 1.0f
                                       : 0.0f;
    switch (op.arg) {
    case ArgKind::Int:
        // An int is copied directly because a float can't hold every int: 16777217 would come back
        // as 16777216.
        out.i = v.kind == ArgKind::Int ? v.i : Mathf::SaturatingToInt(f);
        break;
    case ArgKind::Float:
        out.f = f;
        break;
    case ArgKind::Bool:
        out.b = v.kind == ArgKind::Bool ? v.b : f != 0;
        break;
    default:
        break;
    }
    return true;
}
} // namespace

void Binding::Invoke(const Arg& value) const {
    // An argument fixed in the scene data takes precedence over the value that the event supplies.
    if (hasArg) {
        Invoke();
        return;
    }
    GameObject* t = target.get();
    if (!t) return;
    Arg a;
    if (type) {
        if (Component* c = t->GetComponent(*type))
            if (EventArg(value, *op, a)) CallOp(*c, *op, a);
        return;
    }
    // Untyped: every component that has the operation, as SendMessage does.
    Ref<GameObject> alive(t);
    // A called operation may destroy the object or change its components. The weak reference is
    // therefore tested before t is touched in each round, and the size is read again instead of
    // keeping iterators.
    for (std::size_t k = 0; alive && k < t->components().size(); ++k) {
        Component& c = *t->components()[k];
        if (!c.type()) continue;
        if (const OpInfo* o = c.type()->FindOp(operation))
            if (EventArg(value, *o, a)) CallOp(c, *o, a);
    }
}

} // namespace rb
