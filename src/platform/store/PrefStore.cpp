#include "platform/store/PrefStore.h"

#include "platform/core/Debug.h"
#include "platform/store/MemoryPrefBackend.h"

#include <string>
#include <vector>

namespace rb {
namespace {

struct Slot {
    int32_t value = 0;
    bool dirty = false; // set since the last successful commit
};

// std::less<> lets string_view lookups find std::string keys without building a string.
using SlotMap = std::map<std::string, Slot, std::less<>>;

struct State {
    std::unique_ptr<PrefBackend> backend; // null until first needed or opened
    bool opened = false;                  // Open was called (the implicit memory store is not)
    SlotMap slots;
    // Dirty slots in the order they were first set. Keys are never erased while a backend is
    // attached, so these iterators stay valid until Close or Open clears both containers.
    std::vector<SlotMap::iterator> dirty;
    std::vector<PrefEntry> batch; // reused by Commit so that a commit allocates nothing
    int failedCommits = 0;        // consecutive failed commits; the first one is logged
};

State& S() {
    static State state;
    return state;
}

void EnsureBackend(State& s) {
    if (!s.backend) s.backend = std::make_unique<MemoryPrefBackend>();
}

} // namespace

bool PrefStore::HasKey(std::string_view key) {
    const State& s = S();
    return s.slots.find(key) != s.slots.end();
}

int32_t PrefStore::GetInt(std::string_view key) {
    const State& s = S();
    auto it = s.slots.find(key);
    return it == s.slots.end() ? 0 : it->second.value;
}

void PrefStore::SetInt(std::string_view key, int32_t value) {
    State& s = S();
    EnsureBackend(s);
    auto it = s.slots.find(key);
    if (it == s.slots.end()) {
        it = s.slots.emplace(std::string(key), Slot{value, false}).first;
    } else if (it->second.value == value) {
        // A clean slot holds what the backend holds, and a dirty one is already queued: writing
        // the same value again would only cost a transaction per frame for scripts that set a
        // key every frame.
        return;
    }
    it->second.value = value;
    if (!it->second.dirty) {
        it->second.dirty = true;
        s.dirty.push_back(it);
    }
}

void PrefStore::Open(std::unique_ptr<PrefBackend> backend) {
    State& s = S();
    if (s.backend) Close();
    if (!backend) backend = std::make_unique<MemoryPrefBackend>();
    for (auto& [key, value] : backend->LoadAll())
        s.slots.emplace(key, Slot{value, false});
    s.backend = std::move(backend);
    s.opened = true;
}

void PrefStore::Close() {
    State& s = S();
    if (s.backend) {
        Commit();
        if (!s.dirty.empty())
            Debug::LogError("store: closing " + s.backend->Describe() + " with " +
                            std::to_string(s.dirty.size()) + " values unsaved; they are lost");
    }
    s.dirty.clear();
    s.slots.clear();
    s.backend.reset();
    s.opened = false;
    s.failedCommits = 0;
}

void PrefStore::Commit() {
    State& s = S();
    if (s.dirty.empty() || !s.backend) return;
    if (!s.backend->Writable()) {
        // Its opener said once that this run saves nothing; the values stay readable.
        for (const auto& it : s.dirty)
            it->second.dirty = false;
        s.dirty.clear();
        return;
    }
    s.batch.clear();
    for (const auto& it : s.dirty)
        s.batch.push_back({it->first, it->second.value});
    bool ok = s.backend->WriteBatch(s.batch);
    s.batch.clear();
    if (!ok) {
        // Logged once per run of failures: a full disk would otherwise log every frame.
        if (s.failedCommits++ == 0)
            Debug::LogError("store: could not save " + std::to_string(s.dirty.size()) + " values to " +
                            s.backend->Describe() + ": " + s.backend->LastError() +
                            "; keeping them and retrying every frame");
        return;
    }
    if (s.failedCommits > 0) {
        Debug::Log("store: saved to " + s.backend->Describe() + " again after " +
                   std::to_string(s.failedCommits) + " failed attempts");
        s.failedCommits = 0;
    }
    for (const auto& it : s.dirty)
        it->second.dirty = false;
    s.dirty.clear();
}

std::map<std::string, int32_t> PrefStore::All() {
    std::map<std::string, int32_t> all;
    for (const auto& [key, slot] : S().slots)
        all.emplace(key, slot.value);
    return all;
}

bool PrefStore::IsOpen() {
    return S().opened;
}

std::size_t PrefStore::PendingCount() {
    return S().dirty.size();
}

} // namespace rb
