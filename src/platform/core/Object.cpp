/*
 * Construction takes a slot from the free list or appends one, and destruction empties the slot
 * and returns it. The table keeps its size, so slot numbers stay valid indices.
 */
#include "platform/core/Object.h"

namespace rb {
namespace {
std::vector<uint32_t>& FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}
std::size_t g_live = 0;
} // namespace

std::vector<ObjectTable::Slot>& ObjectTable::slots() {
    // Slot 0 is never handed out, so a default Ref (slot 0, generation 0) is always empty.
    static std::vector<Slot> table(1, Slot{nullptr, 0});
    return table;
}

std::size_t ObjectTable::LiveCount() {
    return g_live;
}

Object::Object() {
    auto& table = ObjectTable::slots();
    auto& free = FreeSlots();
    if (free.empty()) {
        slot_ = static_cast<uint32_t>(table.size());
        table.push_back({});
    } else {
        slot_ = free.back();
        free.pop_back();
    }
    table[slot_].object = this;
    generation_ = table[slot_].generation;
    ++g_live;
}

Object::~Object() {
    auto& e = ObjectTable::slots()[slot_];
    e.object = nullptr;
    ++e.generation;
    // After 4294967295 the counter wraps to 0, the generation of an empty Ref, so it restarts at
    // 1.
    if (e.generation == 0) e.generation = 1;
    FreeSlots().push_back(slot_);
    --g_live;
}

} // namespace rb
