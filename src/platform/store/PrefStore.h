#pragma once
// The game's persistent map from text keys (case-sensitive) to 32-bit signed integers.
//
// Scripts use HasKey / GetInt / SetInt. Reads are served from memory, so they always see the
// latest SetInt, committed or not. SetInt only marks the key dirty; the frame loop calls Commit()
// at the end of every frame, which writes the frame's dirty keys to the backend in one
// transaction. A process kill therefore loses at most the values set in the frame it died in.
// A commit that fails (disk full, file locked by another process) is logged once and retried at
// every later commit; the values stay readable meanwhile. A backend that is not Writable() (a
// store opened read-only) is never written: values set stay in memory for the run.
//
// Used before Open (or after Close) the store behaves as an empty in-memory store, so a script
// run by a test or tool without a store never crashes; such values are dropped at the next Open.
//
// Main thread only. Performance: GetInt/HasKey and an idle Commit allocate nothing; SetInt
// allocates only the first time a key is created.
#include "platform/store/PrefBackend.h"

#include <cstddef>
#include <memory>

namespace rb {

class PrefStore {
public:
    static bool HasKey(std::string_view key);
    // 0 when the key is absent.
    static int32_t GetInt(std::string_view key);
    static void SetInt(std::string_view key, int32_t value);

    // Replaces the current backend (committing and closing it first) and loads every stored
    // value. A null backend opens an in-memory store: pass SqlitePrefBackend::Open(...) directly,
    // it returns null (after logging why) when no file store can be had.
    static void Open(std::unique_ptr<PrefBackend> backend);
    // Commits, then closes. Values that could not be written are logged as lost.
    static void Close();
    // Writes the values set since the last successful commit, in one transaction; does nothing
    // when nothing was set. Called by the frame loop at the end of every frame.
    static void Commit();

    // Every key and value, sorted by key (the "dump" command).
    static std::map<std::string, int32_t> All();
    // True between Open and Close; the implicit in-memory store used without Open does not count.
    static bool IsOpen();
    // Keys set but not yet written by a successful commit.
    static std::size_t PendingCount();
};

} // namespace rb
