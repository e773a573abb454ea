#pragma once
// Where PrefStore keeps its values between runs. PrefStore serves every read from its own memory;
// a backend is touched twice: once at open (load everything) and once per frame that set
// something (write that frame's values in one transaction). Main thread only.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

namespace rb {

// One value of a commit batch. `key` points into PrefStore's own map and is valid only for the
// duration of the WriteBatch call.
struct PrefEntry {
    std::string_view key;
    int32_t value = 0;
};

class PrefBackend {
public:
    virtual ~PrefBackend() = default;

    // Every stored pair, as of open. Called once, when PrefStore opens the backend.
    virtual std::map<std::string, int32_t> LoadAll() = 0;

    // Stores the whole batch atomically: after a crash either all of it or none of it is there.
    // Returns false when nothing of it was kept; LastError() then says why.
    virtual bool WriteBatch(std::span<const PrefEntry> batch) = 0;

    // Why the last WriteBatch failed, for the log.
    virtual std::string LastError() const = 0;

    // What the backend writes to, for log lines ("memory", or the file path).
    virtual std::string Describe() const = 0;

    // False for a store opened only to be read (its opener said so once): PrefStore then keeps
    // values in memory and never tries to write them.
    virtual bool Writable() const { return true; }
};

} // namespace rb
