#pragma once
// Base of everything a scene holds (game objects and components), and `Ref<T>`, the weak handle
// that script fields use to point at scene things.
//
// Every live Object owns a slot in a process-wide table; a Ref keeps (slot, generation) and reads
// as empty in O(1) once the object is gone, because freeing a slot bumps its generation.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace rb {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return generation_; }

private:
    uint32_t slot_;
    uint32_t generation_;
};

// The slot table. Main thread only.
class ObjectTable {
public:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 1;
    };
    static Object* Lookup(uint32_t slot, uint32_t generation) {
        const auto& s = slots();
        if (slot >= s.size()) return nullptr;
        const Slot& e = s[slot];
        return e.generation == generation ? e.object : nullptr;
    }
    static std::size_t LiveCount();

private:
    friend class Object;
    static std::vector<Slot>& slots();
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            const Object* o = p;
            slot_ = o->slot();
            generation_ = o->generation();
        }
    }
    Ref(T& p) : Ref(&p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return static_cast<T*>(ObjectTable::Lookup(slot_, generation_)); }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const {
        T* p = get();
        assert(p && "dereferencing an empty Ref");
        return p;
    }
    T& operator*() const { return *operator->(); }
    void reset() { slot_ = generation_ = 0; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

} // namespace rb
