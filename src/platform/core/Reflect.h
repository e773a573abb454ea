/*
 * Turns C++ member pointers into the type-erased getters, setters and calls that a TypeInfo
 * stores, so scene data can reach them by name. TypeBuilder wraps a member in a lambda, and the
 * Codec chosen at compile time for its type converts between JSON and the C++ value. Reading
 * returns an error text, where an empty string means success, and codecs for lists and structs put
 * the index or key of the failing part in front of it. Work that needs the registry or a scene
 * lookup goes through the type_info-based functions in detail, which keeps it out of the
 * templates.
 */
#pragma once
// Builders for reflection, used by the registration functions (one per source folder):
//
//   void RegisterLevelTypes(TypeRegistry& r) {
//       reflect::Component<Gamemanager>(r, "Gamemanager")   // or Component<Gamemanager1, Base>
//           .Field("levels", &Gamemanager::levels)
//           .Op("GameCompleat", &Gamemanager::GameCompleat)
//           .Op("LevelPLay", &manMenueManager::LevelPLay);   // one int argument
//       reflect::Struct<BikeUIClass>(r, "BikeUIClass").Field("speedText", &BikeUIClass::speedText);
//       reflect::Enum<TextAnchor>(r, "TextAnchor", {{"UpperLeft", TextAnchor::UpperLeft}, ...});
//   }
//
// Field values in scene files: int, float, bool, string; Vector2/Vector3 as [x, y(, z)]; Quaternion
// as Euler degrees [x, y, z]; Color as [r, g, b(, a)]; enums by name; Ref<GameObject> and Ref<T> as
// an object path (the component is the first of type T on that object) or null; std::vector as an
// array; registered structs as an object of their fields; Binding as described in Binding.h.
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/GameObject.h"
#include "platform/core/JsonText.h"
#include "platform/core/Math.h"
#include "platform/core/Reflection.h"

namespace rb {

// Read(const Json&, T&, LinkContext&, GameObject* owner) -> error; Write(const T&) -> Json; Name().
template <class T>
struct Codec;

namespace detail {
// For a JSON string where an int is wanted, the text begins "expected int, got string" and ends
// with an excerpt of the value.
inline std::string TypeMismatch(const std::string& expected, const Json& v) {
    return "expected " + expected + ", got " + std::string(v.type_name()) + " " + JsonExcerpt(v);
}
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

// The caller's array must hold maxCount floats. Entries beyond the length of the JSON array keep
// what the caller stored there, which is how optional trailing values get their defaults.
std::string ReadFloats(const Json& v, float* out, int minCount, int maxCount, const char* name);
std::string ReadEnum(const std::type_info& t, const Json& v, int& out);
Json WriteEnum(const std::type_info& t, int value);
std::string EnumTypeName(const std::type_info& t);
// Writes straight into self, field by field, so an error can leave it half updated. Callers that
// need all or nothing pass a copy, as the Codec for structs does.
std::string ReadStruct(const std::type_info& t, void* self, const Json& v, LinkContext& ctx,
                       GameObject* owner);
Json WriteStruct(const std::type_info& t, const void* self);
std::string StructTypeName(const std::type_info& t);
// On success out may still be null, because a JSON null is a valid empty reference.
std::string ReadComponentRef(const std::type_info& t, const Json& v, LinkContext& ctx, GameObject* owner,
                             Component*& out);
std::string ComponentTypeName(const std::type_info& t);
std::string ReadObjectRef(const Json& v, LinkContext& ctx, GameObject* owner, GameObject*& out);
std::string ReadBinding(const Json& v, LinkContext& ctx, GameObject* owner, Binding& out);
Json WriteBinding(const Binding& b);
void RegisterEnumNames(const std::type_info& t, std::string name,
                       std::vector<std::pair<std::string, int>> values);
} // namespace detail

template <>
struct Codec<int> {
    static std::string Name() { return "int"; }
    static std::string Read(const Json& v, int& out, LinkContext&, GameObject*) {
        if (!v.is_number_integer()) return detail::TypeMismatch("int", v);
        auto x = v.get<int64_t>();
        // An unsigned value above the int64 range turns negative in x: 18446744073709551615
        // becomes -1 and would pass the range test below. Testing the unsigned value first rejects
        // it.
        if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int32_t>::max()))
            return "int out of range: " + JsonExcerpt(v);
        if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
            return "int out of range: " + JsonExcerpt(v);
        out = static_cast<int>(x);
        return {};
    }
    static Json Write(const int& v) { return v; }
};
template <>
struct Codec<float> {
    static std::string Name() { return "float"; }
    static std::string Read(const Json& v, float& out, LinkContext&, GameObject*) {
        // Integers are accepted too, so 3 in a scene file reads as 3.0.
        if (!v.is_number()) return detail::TypeMismatch("float", v);
        out = v.get<float>();
        return {};
    }
    static Json Write(const float& v) { return v; }
};
template <>
struct Codec<bool> {
    static std::string Name() { return "bool"; }
    static std::string Read(const Json& v, bool& out, LinkContext&, GameObject*) {
        if (!v.is_boolean()) return detail::TypeMismatch("bool", v);
        out = v.get<bool>();
        return {};
    }
    static Json Write(const bool& v) { return v; }
};
template <>
struct Codec<std::string> {
    static std::string Name() { return "string"; }
    static std::string Read(const Json& v, std::string& out, LinkContext&, GameObject*) {
        if (!v.is_string()) return detail::TypeMismatch("string", v);
        out = v.get<std::string>();
        return {};
    }
    static Json Write(const std::string& v) { return v; }
};
template <>
struct Codec<Vector2> {
    static std::string Name() { return "Vector2"; }
    static std::string Read(const Json& v, Vector2& out, LinkContext&, GameObject*) {
        float f[2];
        auto e = detail::ReadFloats(v, f, 2, 2, "Vector2 [x, y]");
        if (e.empty()) out = {f[0], f[1]};
        return e;
    }
    static Json Write(const Vector2& v) { return Json::array({v.x, v.y}); }
};
template <>
struct Codec<Vector3> {
    static std::string Name() { return "Vector3"; }
    static std::string Read(const Json& v, Vector3& out, LinkContext&, GameObject*) {
        float f[3];
        auto e = detail::ReadFloats(v, f, 3, 3, "Vector3 [x, y, z]");
        if (e.empty()) out = {f[0], f[1], f[2]};
        return e;
    }
    static Json Write(const Vector3& v) { return Json::array({v.x, v.y, v.z}); }
};
template <>
struct Codec<Quaternion> {
    static std::string Name() { return "Euler angles"; }
    static std::string Read(const Json& v, Quaternion& out, LinkContext&, GameObject*) {
        float f[3];
        auto e = detail::ReadFloats(v, f, 3, 3, "Euler angles [x, y, z]");
        // Scene files hold degrees, but the field holds a quaternion, so the conversion happens
        // here, once the three numbers are known to be valid.
        if (e.empty()) out = Quaternion::Euler(f[0], f[1], f[2]);
        return e;
    }
    static Json Write(const Quaternion& q) {
        // The angles are recovered from the quaternion, so they may differ in number from those in
        // the scene file and still describe the same rotation.
        Vector3 e = q.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
};
template <>
struct Codec<Color> {
    static std::string Name() { return "Color"; }
    static std::string Read(const Json& v, Color& out, LinkContext&, GameObject*) {
        // The last entry is the default alpha. With [0.5, 0, 0] ReadFloats fills three entries and
        // f[3] stays 1, which gives an opaque colour.
        float f[4] = {1, 1, 1, 1};
        auto e = detail::ReadFloats(v, f, 3, 4, "Color [r, g, b] or [r, g, b, a]");
        if (e.empty()) out = {f[0], f[1], f[2], f[3]};
        return e;
    }
    static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};
template <>
struct Codec<Ref<GameObject>> {
    static std::string Name() { return "reference to GameObject"; }
    static std::string Read(const Json& v, Ref<GameObject>& out, LinkContext& ctx, GameObject* owner) {
        GameObject* o = nullptr;
        auto e = detail::ReadObjectRef(v, ctx, owner, o);
        if (e.empty()) out = o;
        return e;
    }
    // The result describes the object by name and active state. It is not the path that Read
    // takes, so written references can't be fed back in.
    static Json Write(const Ref<GameObject>& r) { return r ? DescribeObject(*r) : Json(nullptr); }
};
template <class T>
struct Codec<Ref<T>> {
    // GameObject has its own full specialization above, so what reaches this template must be a
    // component type.
    static_assert(std::is_base_of_v<Component, T>, "Ref fields point at GameObjects or components");
    static std::string Name() { return detail::ComponentTypeName(typeid(T)); }
    static std::string Read(const Json& v, Ref<T>& out, LinkContext& ctx, GameObject* owner) {
        Component* c = nullptr;
        auto e = detail::ReadComponentRef(typeid(T), v, ctx, owner, c);
        // The lookup hands back a plain Component pointer, so it is cast to T here. A JSON null
        // arrives as a null c and clears the reference, while an error leaves the old one in
        // place.
        if (e.empty()) out = c ? dynamic_cast<T*>(c) : nullptr;
        return e;
    }
    static Json Write(const Ref<T>& r) { return r ? DescribeComponent(*r) : Json(nullptr); }
};
template <>
struct Codec<Binding> {
    static std::string Name() { return "binding {target, type, op, arg}"; }
    static std::string Read(const Json& v, Binding& out, LinkContext& ctx, GameObject* owner) {
        return detail::ReadBinding(v, ctx, owner, out);
    }
    static Json Write(const Binding& b) { return detail::WriteBinding(b); }
};
template <class T>
struct Codec<std::vector<T>> {
    static std::string Name() { return "list of " + Codec<T>::Name(); }
    static std::string Read(const Json& v, std::vector<T>& out, LinkContext& ctx, GameObject* owner) {
        if (!v.is_array()) return detail::TypeMismatch(Name(), v);
        // Elements are read into a new list, so a bad element leaves the field's old content
        // untouched. Struct elements therefore start from T's defaults and not from the earlier
        // list's entries.
        std::vector<T> items(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            auto e = Codec<T>::Read(v[i], items[i], ctx, owner);
            // The index is zero-based, so a bad third element gives an error that starts with
            // "[2]: ". Nested lists add one such prefix per level.
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        }
        out = std::move(items);
        return {};
    }
    static Json Write(const std::vector<T>& v) {
        Json a = Json::array();
        for (const auto& x : v)
            a.push_back(Codec<T>::Write(x));
        return a;
    }
};
// Enums registered with TypeRegistry::Enum and structs registered with Struct.
template <class T>
struct Codec {
    // The name is looked up in the registration tables when this runs. Field and Property call it
    // while registering, so an enum or struct should be registered before a type that has a field
    // of it, or the field gets the "unregistered" name.
    static std::string Name() {
        if constexpr (std::is_enum_v<T>)
            return detail::EnumTypeName(typeid(T));
        else
            return detail::StructTypeName(typeid(T));
    }
    static std::string Read(const Json& v, T& out, LinkContext& ctx, GameObject* owner) {
        if constexpr (std::is_enum_v<T>) {
            // The registration table stores enum values as int, so the value passes through an int
            // and is cast back only after a name matched.
            int x = 0;
            auto e = detail::ReadEnum(typeid(T), v, x);
            if (e.empty()) out = static_cast<T>(x);
            return e;
        } else {
            // Starting from a copy of the current value lets JSON list just some fields: the
            // others keep what they had. It also means an error halfway through leaves the real
            // field unchanged.
            T tmp = out;
            auto e = detail::ReadStruct(typeid(T), &tmp, v, ctx, owner);
            if (e.empty()) out = std::move(tmp);
            return e;
        }
    }
    static Json Write(const T& v) {
        if constexpr (std::is_enum_v<T>)
            return detail::WriteEnum(typeid(T), static_cast<int>(v));
        else
            return detail::WriteStruct(typeid(T), &v);
    }
};

namespace detail {
// Undoes the erasure to void*. Component pointers are erased as Component*, so they must come back
// as Component* before the downcast to T. A direct cast to T would give a wrong address whenever
// the Component part isn't at the start of T. Structs are erased from their own address and need
// one cast.
template <class T>
T* Self(void* self) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(static_cast<Component*>(self));
    else
        return static_cast<T*>(self);
}
template <class T>
const T* Self(const void* self) {
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<const T*>(static_cast<const Component*>(self));
    else
        return static_cast<const T*>(self);
}
// Maps an operation's parameter type to the kind of argument it takes. References and const are
// stripped first, so both std::string and const std::string& give String. An unsupported type
// stops compilation.
template <class A>
constexpr ArgKind KindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>)
        return ArgKind::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return ArgKind::Bool;
    else {
        static_assert(std::is_same_v<D, std::string>, "operations take int, float, bool or string");
        return ArgKind::String;
    }
}
// Picks the member of Arg that belongs to A. The kind must already match, which CallOp ensures
// before it calls an operation. The parentheses around a.s make the return type a const reference,
// so the string isn't copied here, while the numbers are returned by value.
template <class A>
decltype(auto) ArgValue(const Arg& a) {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, int>)
        return a.i;
    else if constexpr (std::is_same_v<D, float>)
        return a.f;
    else if constexpr (std::is_same_v<D, bool>)
        return a.b;
    else
        return (a.s);
}
} // namespace detail

template <class T>
class TypeBuilder {
public:
    // Fills in an existing TypeInfo and does not own it. Each registering method returns the
    // builder itself so that calls can be chained.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class C, class V>
    TypeBuilder& Field(std::string name, V C::*member) {
        // The member may be declared in a base class of T. The pointer is then of type V C::* with
        // C as that base, and it applies to a T* all the same.
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec<V>::Name();
        // The lambda holds only the member pointer. The object comes in as self on each call, so
        // one FieldInfo serves every instance of the type.
        f.set = [member](void* self, const Json& v, LinkContext& ctx, GameObject* owner) {
            return Codec<V>::Read(v, detail::Self<T>(self)->*member, ctx, owner);
        };
        f.get = [member](const void* self) { return Codec<V>::Write(detail::Self<T>(self)->*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field read and written through the type's own accessors (for values whose change must be
    // noticed, such as a renderer's enable switch).
    template <class V, class Getter, class Setter>
    TypeBuilder& Property(std::string name, Getter getter, Setter setter) {
        FieldInfo f;
        f.name = std::move(name);
        f.typeName = Codec<V>::Name();
        f.set = [getter, setter](void* self, const Json& v, LinkContext& ctx, GameObject* owner) {
            T* t = detail::Self<T>(self);
            // Reading starts from the current value, so a struct property whose JSON names only
            // some fields keeps the rest. The setter runs only after a successful read, so bad
            // data causes no change notice.
            V value = std::invoke(getter, *t);
            auto e = Codec<V>::Read(v, value, ctx, owner);
            if (e.empty()) std::invoke(setter, *t, value);
            return e;
        };
        f.get = [getter](const void* self) {
            // The getter may return a reference or a type that merely converts to V. The cast
            // makes it exactly V, the type this Codec writes.
            return Codec<V>::Write(static_cast<V>(std::invoke(getter, *detail::Self<T>(self))));
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C>
    TypeBuilder& Op(std::string name, void (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        // The Arg is ignored. With kind None, a binding in scene data that supplies an argument
        // for this operation is rejected when it is read.
        info_.ops.push_back({std::move(name), ArgKind::None,
                             [fn](void* self, const Arg&) { (detail::Self<T>(self)->*fn)(); }});
        return *this;
    }
    template <class C, class A>
    TypeBuilder& Op(std::string name, void (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        // The kind recorded here decides how scene values are parsed and converted, and the lambda
        // then reads the matching member of Arg. Both come from A, so they can't drift apart.
        info_.ops.push_back({std::move(name), detail::KindOf<A>(), [fn](void* self, const Arg& a) {
                                 (detail::Self<T>(self)->*fn)(detail::ArgValue<A>(a));
                             }});
        return *this;
    }

    // An operation without argument that calls a one-int member with a fixed value: a family of
    // scene handlers that differ only in a number (`level_1` .. `level_15`) is data, not copies.
    template <class C>
    TypeBuilder& Op(std::string name, void (C::*fn)(int), int fixed) {
        static_assert(std::is_base_of_v<C, T>);
        // The number lives in the lambda and the kind is None, so callers see an operation without
        // argument. Op("level_3", fn, 3) calls fn(3) whatever Arg is passed.
        info_.ops.push_back({std::move(name), ArgKind::None,
                             [fn, fixed](void* self, const Arg&) { (detail::Self<T>(self)->*fn)(fixed); }});
        return *this;
    }

    // How a reference to this component type reads in the runner (see TypeInfo::describe).
    TypeBuilder& Describe(std::function<Json(const T&)> fn) {
        // The downcast relies on the function being called only for components whose type is T or
        // derives from it. DescribeComponent keeps to this by walking up from the component's own
        // type.
        info_.describe = [fn = std::move(fn)](const Component& c) { return fn(static_cast<const T&>(c)); };
        return *this;
    }

    TypeInfo& info() { return info_; }

private:
    TypeInfo& info_;
};

namespace reflect {
// Registers component type T (deriving from Base, itself registered, or Component).
template <class T, class Base = Component>
TypeBuilder<T> Component(TypeRegistry& r, std::string name) {
    // Inside this namespace the plain name Component means this function template, so the class
    // has to be written rb::Component.
    static_assert(std::is_base_of_v<rb::Component, T> && std::is_base_of_v<Base, T>);
    TypeInfo& info = r.Add(std::move(name), typeid(T));
    info.isComponent = true;
    // The base is stored as a pointer at this moment, so it has to be registered earlier. The root
    // Component type is the exception, since ComponentBase adds it on demand.
    info.base = std::is_same_v<Base, rb::Component> ? &r.ComponentBase() : r.Find(typeid(Base));
    assert(info.base && "register the base type first");
    info.callbacks = rb::Component::CallbackMaskOf<T>();
    // An abstract type gets no create function, because new T() would not compile. It can still be
    // registered to serve as a base and share its fields and operations.
    if constexpr (!std::is_abstract_v<T>)
        info.create = [] { return std::unique_ptr<rb::Component>(new T()); };
    return TypeBuilder<T>(info);
}
// No base is set, so only fields added through the returned builder are known for the struct.
// Fields of a C++ base class have to be listed again, which Field allows.
template <class T>
TypeBuilder<T> Struct(TypeRegistry& r, std::string name) {
    TypeInfo& info = r.Add(std::move(name), typeid(T));
    return TypeBuilder<T>(info);
}
namespace detail {
// Shared by both Enum overloads: it works on an initializer list as well as an array, since it
// only loops over pairs. The names are copied into strings, so the caller's table isn't needed
// afterwards.
template <class E, class Table>
void RegisterEnum(std::string name, const Table& values) {
    std::vector<std::pair<std::string, int>> v;
    for (auto& [n, e] : values)
        v.emplace_back(n, static_cast<int>(e));
    rb::detail::RegisterEnumNames(typeid(E), std::move(name), std::move(v));
}
} // namespace detail
template <class E>
void Enum(TypeRegistry&, std::string name, std::initializer_list<std::pair<const char*, E>> values) {
    detail::RegisterEnum<E>(std::move(name), values);
}
// The same from a table the caller also reads (e.g. to write the names itself).
template <class E, std::size_t N>
void Enum(TypeRegistry&, std::string name, const std::pair<const char*, E> (&values)[N]) {
    detail::RegisterEnum<E>(std::move(name), values);
}
} // namespace reflect

} // namespace rb
