#pragma once
// The store on disk: one SQLite file holding one table,
//     prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)
// in WAL mode with synchronous=NORMAL. A commit appends to the WAL with write() and returns;
// a killed process loses nothing that was committed, since the kernel still holds the pages,
// and SQLite never applies half a transaction. A power cut may lose the last commits, never tear
// the file.
//
// Opening checks the file (quick_check, the table's shape, every row). A file that is damaged,
// not a database, or not ours is moved aside as <file>.corrupt-<UTC stamp> (with its -wal, -shm
// and -journal companions, renamed alike so the backup still opens as a whole), a fresh store
// is started in its place and one error line names both files. An empty file, or a database
// with no table at all, is what a kill during the very first open leaves behind: it is taken as
// a fresh store without complaint.
//
// A row whose key is not text or whose value is not an integer in the 32-bit range (a
// hand-edited file) is skipped with one error line per row and the rest of the store is used;
// the row stays in the file until the game writes that key again. Such values are neither
// clamped nor truncated: either would silently turn a mistake into a different, plausible value.
//
// A file that can be read but not written (a read-only directory or file system, a disk too full
// for the WAL's companion files) is opened read-only: the player sees the progress it holds,
// one error line says that this run saves nothing, and Writable() is false. A file that cannot
// be opened at all (no permission, a directory in the way, I/O error, locked) is left untouched:
// Open logs why and returns null, and PrefStore then plays on an in-memory store.
//
// Checkpoints (copying the WAL back into the database) never run on the frame thread: the
// automatic checkpoint is off, and a thread of the backend's own, with a connection of its own,
// runs a passive checkpoint whenever the WAL reaches kCheckpointPages. A commit that meets a full
// disk runs a truncating checkpoint itself and retries once, so the space the WAL held comes
// back; closing the last connection checkpoints and removes the WAL.
#include "platform/store/PrefBackend.h"

#include <chrono>
#include <filesystem>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

namespace rb {

class SqlitePrefBackend final : public PrefBackend {
public:
    // Opens (creating the file and its directories as needed) or recovers the store at `file`.
    // Null, with an error line logged, when no store could be had at that path.
    static std::unique_ptr<SqlitePrefBackend> Open(const std::filesystem::path& file);
    // Opens `file` only to read it, for a run that must not write (another instance owns the
    // data directory): one error line, `why` first, says that this run saves nothing. Never null:
    // a missing or unreadable file gives an empty read-only store.
    static std::unique_ptr<SqlitePrefBackend> OpenReadOnly(const std::filesystem::path& file,
                                                           std::string_view why);

    ~SqlitePrefBackend() override;
    SqlitePrefBackend(const SqlitePrefBackend&) = delete;
    SqlitePrefBackend& operator=(const SqlitePrefBackend&) = delete;

    std::map<std::string, int32_t> LoadAll() override;
    bool WriteBatch(std::span<const PrefEntry> batch) override;
    std::string LastError() const override { return lastError_; }
    std::string Describe() const override { return file_.string(); }
    bool Writable() const override { return !readOnly_; }

    const std::filesystem::path& File() const { return file_; }
    // Where a damaged file was moved at open; empty when the file was sound.
    const std::filesystem::path& Backup() const { return backup_; }

    // How long a commit waits for another process that holds the file's write lock.
    static constexpr int kBusyTimeoutMs = 50;
    // WAL pages (of 4 KB) at which the checkpoint thread is woken.
    static constexpr int kCheckpointPages = 32;
    // Passive checkpoints the checkpoint thread has finished (tests, benchmarks).
    int CheckpointRuns() const;

private:
    enum class Verdict { Sound, Damaged, Unusable };
    struct Check {
        Verdict verdict = Verdict::Sound;
        std::string why; // for Damaged and Unusable
    };

    enum class Access { ReadWrite, ReadOnly, Immutable };
    class Checkpointer;

    explicit SqlitePrefBackend(std::filesystem::path file);
    Check Connect(Access access);
    Check ConnectReadOnly();
    Check Fail(int rc, std::string_view what);
    Check LoadRows(bool writable);
    Check ReadValues();
    void Disconnect();
    void StartCheckpointer();
    bool TryWrite(std::span<const PrefEntry> batch);
    static int WaitBusy(void* self, int attempt);

    std::filesystem::path file_;
    std::filesystem::path backup_;
    sqlite3* db_ = nullptr;
    // Kept prepared for the life of the connection: a commit parses no SQL.
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    sqlite3_stmt* rollback_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    std::map<std::string, int32_t> rows_; // loaded at open, handed out by LoadAll
    std::string lastError_;
    int lastCode_ = 0; // SQLite's extended code of the last failed write
    bool readOnly_ = false;
    std::chrono::steady_clock::time_point busySince_; // first refusal of the lock now waited for
    std::unique_ptr<Checkpointer> checkpointer_;      // while the connection is open read-write
};

} // namespace rb
