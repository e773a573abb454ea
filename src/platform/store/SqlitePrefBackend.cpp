#include "platform/store/SqlitePrefBackend.h"

#include "platform/core/Debug.h"

#include <sqlite3.h>

#include <atomic>
#include <cassert>
#include <chrono>
#include <climits>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <thread>
#include <vector>

namespace rb {
namespace fs = std::filesystem;
namespace {

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";
constexpr const char* kJournalSizeLimit = "PRAGMA journal_size_limit=262144"; // bytes
// A WAL past this many pages, once wholly checkpointed, is truncated by the checkpoint thread.
constexpr int kTruncatePages = 64;
constexpr const char* kUpsert =
    "INSERT INTO prefs (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value";

// Companion files SQLite may keep beside a database; they travel with it when it is moved aside.
constexpr std::string_view kCompanions[] = {"-wal", "-shm", "-journal"};

// Finalizes on scope exit. Error texts are read from the connection before that happens.
struct Statement {
    sqlite3_stmt* st = nullptr;
    Statement() = default;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(st); }
};

// Damage is what the file holds; anything else (locks, permissions, I/O) is about the moment or the
// machine, and moving the file aside for it would throw away a good store.
bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string ColumnText(sqlite3_stmt* st, int col) {
    const unsigned char* text = sqlite3_column_text(st, col);
    const int n = sqlite3_column_bytes(st, col);
    return text == nullptr ? std::string()
                           : std::string(reinterpret_cast<const char*>(text), static_cast<std::size_t>(n));
}

const char* TypeName(int type) {
    switch (type) {
    case SQLITE_INTEGER:
        return "an integer";
    case SQLITE_FLOAT:
        return "a real";
    case SQLITE_TEXT:
        return "text";
    case SQLITE_BLOB:
        return "a blob";
    default:
        return "null";
    }
}

// "file:" URI of a path, for the read-only opens (mode=ro, immutable=1 need a URI).
std::string FileUri(const fs::path& file, std::string_view query) {
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* hex = "0123456789ABCDEF";
            uri += '%';
            uri += hex[(static_cast<unsigned char>(c) >> 4) & 0xf];
            uri += hex[static_cast<unsigned char>(c) & 0xf];
        } else {
            uri += c;
        }
    }
    return uri + "?" + std::string(query);
}

// True when a WAL beside `file` may hold commits: an immutable open would not see them.
bool HasWalContent(const fs::path& file) {
    std::error_code ec;
    const fs::path wal = fs::path(file.native() + "-wal");
    return fs::exists(wal, ec) && fs::file_size(wal, ec) > 0;
}

std::string UtcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

fs::path WithSuffix(const fs::path& p, std::string_view suffix) {
    return fs::path(p.native() + std::string(suffix));
}

// Moves `file` and its companions to an unused backup name. Returns the backup path, or an empty
// path with `error` filled.
fs::path MoveAside(const fs::path& file, std::string& error) {
    std::error_code ec;
    const std::string base = file.native() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    for (int i = 1; i < 1000 && (fs::exists(target, ec) || fs::exists(WithSuffix(target, "-wal"), ec)); ++i)
        target = base + "-" + std::to_string(i);
    fs::rename(file, target, ec);
    if (ec) {
        error = "cannot move it to " + target.string() + ": " + ec.message();
        return {};
    }
    for (std::string_view companion : kCompanions) {
        const fs::path from = WithSuffix(file, companion);
        if (!fs::exists(from, ec)) continue;
        fs::rename(from, WithSuffix(target, companion), ec);
        if (!ec) continue;
        // A stale WAL left beside the fresh store would be replayed into it: rather lose it.
        fs::remove(from, ec);
        if (ec) {
            error = "moved it to " + target.string() + " but cannot move or remove " + from.string() + ": " +
                    ec.message();
            return {};
        }
    }
    return target;
}

} // namespace

// Copies the WAL back into the database on a thread of its own, through a connection of its
// own, so that the frame thread's commits only ever append to the WAL. Passive checkpoints take
// no lock that a commit waits for; the frame thread's next commit then starts the WAL over from
// its beginning, so the file stays at about kCheckpointPages pages.
class SqlitePrefBackend::Checkpointer {
public:
    explicit Checkpointer(const fs::path& file) {
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        // A connection opens its file lazily, and until it has read it, it does not know the file is
        // in WAL mode: its checkpoints would do nothing.
        if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) != SQLITE_OK) {
            sqlite3_close_v2(db_);
            db_ = nullptr;
            return;
        }
        thread_ = std::thread([this] { Loop(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
        sqlite3_close_v2(db_);
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    bool Running() const { return thread_.joinable(); }

    // From the frame thread, after a commit that left the WAL long. The flag is raised under the
    // mutex the thread sleeps on, so a request made as the thread goes to sleep is never lost; the
    // thread holds that mutex only to look at the flags, so the frame thread never waits behind a
    // checkpoint. A waiting thread sleeps in the kernel at once rather than spinning first.
    void Request() {
        if (requested_.load(std::memory_order_relaxed)) return; // already asked for the next run
        {
            std::lock_guard lock(mutex_);
            if (requested_.exchange(true, std::memory_order_relaxed)) return;
        }
        wake_.notify_one();
    }

    // Checkpoints finished (tests watch the WAL being kept small).
    int Runs() const { return runs_.load(std::memory_order_acquire); }

private:
    void Loop() {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stop_ || requested_.load(std::memory_order_relaxed); });
                if (stop_) return;
                // Taken whole: a request from now on asks for the next run.
                requested_.store(false, std::memory_order_relaxed);
            }
            // A busy or failed checkpoint is tried again at the next request; a commit that meets
            // a full disk checkpoints for itself (WriteBatch).
            int walPages = 0, copied = 0;
            const int rc =
                sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &walPages, &copied);
            // A WAL starts over only when a commit happens to find it wholly copied back, which a
            // store committing at every frame may miss for good. Once a long WAL is all copied,
            // cut it here: this connection waits for nobody (no busy handler), so when a commit is
            // under way it simply fails and is tried at the next request, and a commit that comes
            // meanwhile waits only for the truncation of a file that is all checkpointed.
            if (rc == SQLITE_OK && walPages > kTruncatePages && copied == walPages)
                sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
            runs_.fetch_add(1, std::memory_order_acq_rel);
        }
    }

    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;                  // under mutex_
    std::atomic<bool> requested_{false}; // written under mutex_; read bare only as a shortcut
    std::atomic<int> runs_{0};
    std::thread thread_;
};

SqlitePrefBackend::SqlitePrefBackend(fs::path file) : file_(std::move(file)) {}

// The checkpoint thread holds the file's locks for microseconds at a time (reading the WAL's
// index, cutting a WAL it has copied back); SQLite's own busy wait sleeps a millisecond or more
// per try, a whole frame's budget for a lock that was free a few microseconds later. So the wait
// yields, then sleeps in short steps, and gives up after kBusyTimeoutMs as before (another
// process holding the file).
int SqlitePrefBackend::WaitBusy(void* self, int attempt) {
    auto* backend = static_cast<SqlitePrefBackend*>(self);
    const auto now = std::chrono::steady_clock::now();
    if (attempt == 0) backend->busySince_ = now;
    if (now - backend->busySince_ >= std::chrono::milliseconds(kBusyTimeoutMs)) return 0;
    if (attempt < 8)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::microseconds(attempt < 64 ? 20 : 200));
    return 1;
}

SqlitePrefBackend::~SqlitePrefBackend() {
    Disconnect();
}

std::unique_ptr<SqlitePrefBackend> SqlitePrefBackend::Open(const fs::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            Debug::LogError("store: cannot create " + file.parent_path().string() + ": " + ec.message() +
                            "; progress will not be saved this run");
            return nullptr;
        }
    }
    std::unique_ptr<SqlitePrefBackend> backend(new SqlitePrefBackend(file));
    Check check = backend->Connect(Access::ReadWrite);
    if (check.verdict == Verdict::Damaged) {
        std::string error;
        fs::path backup = MoveAside(file, error);
        if (backup.empty()) {
            Debug::LogError("store: " + name + " is damaged (" + check.why + ") and " + error +
                            "; progress will not be saved this run");
            return nullptr;
        }
        backend->backup_ = backup;
        const std::string damage = check.why;
        check = backend->Connect(Access::ReadWrite);
        if (check.verdict != Verdict::Sound) {
            Debug::LogError("store: " + name + " was damaged (" + damage + "), moved it to " +
                            backup.string() + ", but cannot start a fresh store: " + check.why +
                            "; progress will not be saved this run");
            return nullptr;
        }
        Debug::LogError("store: " + name + " was damaged (" + damage + "); moved it to " + backup.string() +
                        " and started a fresh store");
    }
    if (check.verdict == Verdict::Sound && sqlite3_db_readonly(backend->db_, "main") == 1)
        check = {Verdict::Unusable, "the file is read-only"};
    if (check.verdict == Verdict::Unusable) {
        // A store that can be read but not written (a read-only directory, a full disk) still
        // holds the player's progress: show it, and say once that this run saves nothing.
        std::error_code ec;
        if (fs::is_regular_file(file, ec) && backend->ConnectReadOnly().verdict == Verdict::Sound) {
            Debug::LogError("store: cannot write " + name + " (" + check.why +
                            "); showing the progress it holds, but progress will not be saved this run");
            return backend;
        }
        Debug::LogError("store: cannot open " + name + ": " + check.why +
                        "; progress will not be saved this run");
        return nullptr;
    }
    backend->StartCheckpointer();
    return backend;
}

std::unique_ptr<SqlitePrefBackend> SqlitePrefBackend::OpenReadOnly(const fs::path& file,
                                                                   std::string_view why) {
    std::unique_ptr<SqlitePrefBackend> backend(new SqlitePrefBackend(file));
    backend->readOnly_ = true;
    std::error_code ec;
    if (!fs::exists(file, ec)) {
        Debug::LogError("store: " + std::string(why) +
                        "; this run starts from a fresh store and saves nothing");
        return backend; // read-only and empty
    }
    const Check check = backend->ConnectReadOnly();
    if (check.verdict != Verdict::Sound) {
        Debug::LogError("store: " + std::string(why) + ", and " + file.string() + " cannot be read (" +
                        check.why + "); this run starts from a fresh store and saves nothing");
        backend->rows_.clear();
        return backend;
    }
    Debug::LogError("store: " + std::string(why) + "; this run shows the progress saved in " + file.string() +
                    " but saves nothing");
    return backend;
}

SqlitePrefBackend::Check SqlitePrefBackend::ConnectReadOnly() {
    readOnly_ = true;
    Check check = Connect(Access::ReadOnly);
    // A WAL database in a directory that cannot take its -shm file opens only as immutable,
    // which is right when no WAL holds commits the database file lacks.
    if (check.verdict != Verdict::Sound && !HasWalContent(file_)) check = Connect(Access::Immutable);
    return check;
}

void SqlitePrefBackend::StartCheckpointer() {
    // The frame thread's commits never checkpoint: the WAL hook replaces the automatic
    // checkpoint and only asks the checkpointer to run.
    checkpointer_ = std::make_unique<Checkpointer>(file_);
    if (!checkpointer_->Running()) {
        // Without a second connection the WAL would grow for the whole run: checkpoint as before.
        checkpointer_.reset();
        return;
    }
    sqlite3_wal_hook(
        db_,
        [](void* self, sqlite3*, const char*, int pages) {
            if (pages >= kCheckpointPages) static_cast<SqlitePrefBackend*>(self)->checkpointer_->Request();
            return SQLITE_OK;
        },
        this);
}

int SqlitePrefBackend::CheckpointRuns() const {
    return checkpointer_ ? checkpointer_->Runs() : 0;
}

SqlitePrefBackend::Check SqlitePrefBackend::Fail(int rc, std::string_view what) {
    Check check;
    check.verdict = IsDamage(rc) ? Verdict::Damaged : Verdict::Unusable;
    check.why = std::string(what) + ": " + (db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return check;
}

SqlitePrefBackend::Check SqlitePrefBackend::Connect(Access access) {
    Disconnect();
    rows_.clear();
    int rc = SQLITE_OK;
    if (access == Access::ReadWrite)
        rc = sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    else
        rc = sqlite3_open_v2(FileUri(file_, access == Access::ReadOnly ? "mode=ro" : "immutable=1").c_str(),
                             &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
    Check check;
    if (rc != SQLITE_OK) {
        check = Fail(rc, "open");
    } else {
        sqlite3_extended_result_codes(db_, 1);
        sqlite3_busy_handler(db_, &SqlitePrefBackend::WaitBusy, this);
        // Until the file has passed its checks, closing must not checkpoint a WAL into it: a
        // damaged store goes to its backup exactly as it was found.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        check = LoadRows(access == Access::ReadWrite);
        if (check.verdict == Verdict::Sound && access == Access::ReadWrite)
            sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    }
    if (check.verdict != Verdict::Sound) Disconnect();
    return check;
}

SqlitePrefBackend::Check SqlitePrefBackend::LoadRows(bool writable) {
    int rc = SQLITE_OK;
    {
        // quick_check reads every page: it finds truncation and garbage that a lookup might miss.
        Statement st;
        rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &st.st, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "checking the file");
        std::string first;
        int rows = 0;
        while ((rc = sqlite3_step(st.st)) == SQLITE_ROW)
            if (rows++ == 0) first = ColumnText(st.st, 0);
        if (rc != SQLITE_DONE) return Fail(rc, "checking the file");
        if (rows != 1 || first != "ok") return {Verdict::Damaged, "integrity check: " + first};
    }
    bool fresh = false;
    {
        Statement st;
        rc = sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_schema", -1, &st.st, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "reading the schema");
        rc = sqlite3_step(st.st);
        if (rc != SQLITE_ROW) return Fail(rc, "reading the schema");
        fresh = sqlite3_column_int64(st.st, 0) == 0;
    }
    if (!fresh) {
        Statement st;
        rc = sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &st.st, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "reading the schema");
        struct Column {
            std::string name, type;
            int pk;
        };
        std::vector<Column> columns;
        while ((rc = sqlite3_step(st.st)) == SQLITE_ROW)
            columns.push_back({ColumnText(st.st, 1), ColumnText(st.st, 2), sqlite3_column_int(st.st, 5)});
        if (rc != SQLITE_DONE) return Fail(rc, "reading the schema");
        if (columns.empty()) return {Verdict::Damaged, "it has tables but no prefs table"};
        const bool shaped = columns.size() == 2 && EqualsNoCase(columns[0].name, "key") &&
                            EqualsNoCase(columns[0].type, "TEXT") && columns[0].pk == 1 &&
                            EqualsNoCase(columns[1].name, "value") &&
                            EqualsNoCase(columns[1].type, "INTEGER") && columns[1].pk == 0;
        if (!shaped)
            return {Verdict::Damaged, "its prefs table is not (key TEXT PRIMARY KEY, value INTEGER)"};
    }
    if (!writable) return fresh ? Check{} : ReadValues();
    {
        Statement st;
        rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &st.st, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "switching to WAL");
        rc = sqlite3_step(st.st);
        if (rc != SQLITE_ROW) return Fail(rc, "switching to WAL");
        const std::string mode = ColumnText(st.st, 0);
        if (!EqualsNoCase(mode, "wal"))
            Debug::Log("store: " + file_.string() + " cannot use a WAL journal here; using " + mode);
    }
    // NORMAL: a commit does not wait for the disk; the WAL still makes every commit all-or-nothing.
    rc = sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "setting synchronous");
    // A WAL that once grew (a long checkpoint-free stretch) is cut back when it starts over.
    rc = sqlite3_exec(db_, kJournalSizeLimit, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "setting the WAL size limit");
    if (fresh) {
        rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "creating the table");
    }
    if (Check read = ReadValues(); read.verdict != Verdict::Sound) return read;

    const unsigned persistent = SQLITE_PREPARE_PERSISTENT;
    struct {
        sqlite3_stmt** st;
        const char* sql;
    } const statements[] = {
        {&begin_, "BEGIN IMMEDIATE"}, {&commit_, "COMMIT"}, {&rollback_, "ROLLBACK"}, {&upsert_, kUpsert}};
    for (const auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, persistent, s.st, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "preparing statements");
    }
    return {};
}

SqlitePrefBackend::Check SqlitePrefBackend::ReadValues() {
    int rc = SQLITE_OK;
    std::vector<std::string> skipped;
    {
        Statement st;
        rc = sqlite3_prepare_v2(db_, "SELECT key, value FROM prefs", -1, &st.st, nullptr);
        if (rc != SQLITE_OK) return Fail(rc, "reading values");
        while ((rc = sqlite3_step(st.st)) == SQLITE_ROW) {
            const int keyType = sqlite3_column_type(st.st, 0);
            const int valueType = sqlite3_column_type(st.st, 1);
            const sqlite3_int64 value = sqlite3_column_int64(st.st, 1);
            std::string key = ColumnText(st.st, 0);
            if (keyType != SQLITE_TEXT) {
                skipped.push_back("store: skipped a row of " + file_.string() + ": its key is " +
                                  TypeName(keyType) + ", not text");
            } else if (valueType != SQLITE_INTEGER || value < INT32_MIN || value > INT32_MAX) {
                skipped.push_back("store: skipped a row of " + file_.string() + ": \"" + key + "\" holds " +
                                  (valueType == SQLITE_INTEGER ? ColumnText(st.st, 1) : TypeName(valueType)) +
                                  ", not a 32-bit integer");
            } else {
                rows_[std::move(key)] = static_cast<int32_t>(value);
            }
        }
        if (rc != SQLITE_DONE) return Fail(rc, "reading values");
    }
    for (const std::string& line : skipped)
        Debug::LogError(line);
    return {};
}

void SqlitePrefBackend::Disconnect() {
    checkpointer_.reset(); // before the last connection closes, which checkpoints for itself
    for (sqlite3_stmt** st : {&begin_, &commit_, &rollback_, &upsert_}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (db_ != nullptr) sqlite3_close_v2(db_);
    db_ = nullptr;
}

std::map<std::string, int32_t> SqlitePrefBackend::LoadAll() {
    return rows_;
}

bool SqlitePrefBackend::WriteBatch(std::span<const PrefEntry> batch) {
    if (db_ == nullptr || readOnly_) {
        lastError_ = db_ == nullptr ? "the store is closed" : "the store is open read-only";
        return false;
    }
    if (TryWrite(batch)) return true;
    if ((lastCode_ & 0xff) != SQLITE_FULL) return false;
    // A full disk: the WAL may hold most of what the store has taken of it. A truncating
    // checkpoint gives that back, and the batch goes into a WAL that starts over.
    const std::string full = lastError_;
    sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (TryWrite(batch)) return true;
    lastError_ = full + " (and again after a checkpoint)";
    return false;
}

bool SqlitePrefBackend::TryWrite(std::span<const PrefEntry> batch) {
    // Reads the connection's error before anything else can replace it, then leaves no
    // transaction open, so the next commit starts clean and writes the whole batch again.
    auto failed = [this](std::string_view what) {
        lastCode_ = sqlite3_extended_errcode(db_);
        lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
        sqlite3_reset(upsert_);
        sqlite3_clear_bindings(upsert_);
        sqlite3_reset(begin_);
        sqlite3_reset(commit_);
        if (sqlite3_get_autocommit(db_) == 0) {
            sqlite3_step(rollback_);
            sqlite3_reset(rollback_);
        }
        return false;
    };
    if (sqlite3_step(begin_) != SQLITE_DONE) return failed("begin");
    sqlite3_reset(begin_);
    for (const PrefEntry& e : batch) {
        assert(e.key.data() != nullptr && e.key.size() <= INT_MAX &&
               "store keys are short, non-null strings");
        sqlite3_bind_text(upsert_, 1, e.key.data(), static_cast<int>(e.key.size()), SQLITE_STATIC);
        sqlite3_bind_int(upsert_, 2, e.value);
        if (sqlite3_step(upsert_) != SQLITE_DONE) return failed("write");
        sqlite3_reset(upsert_);
    }
    sqlite3_clear_bindings(upsert_);
    if (sqlite3_step(commit_) != SQLITE_DONE) return failed("commit");
    sqlite3_reset(commit_);
    lastError_.clear();
    return true;
}

} // namespace rb
