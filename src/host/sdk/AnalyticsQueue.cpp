/*
 * Moves analytics events from a frame thread, through memory, into an SQLite file and from there
 * to an HTTP collector. LogEvent fills frame_ without a lock, EndFrame passes it under mutex_ to
 * WriterLoop, and UploaderLoop picks the rows up from the file, not from memory. The writer and
 * the uploader each use their own connection, so they meet only in SQLite's locking and in the
 * counters guarded by mutex_. Those counters, framesHanded_, framesWritten_ and idleAfter_, are
 * what Flush and WaitUploaded compare to know how far the work has got. The static readers open
 * the file read-only and need no queue object.
 */
#include "host/sdk/AnalyticsQueue.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/core/Debug.h"

namespace rb {
namespace {

// Wall-clock time, which can step backwards when the system clock is set, so the queries order
// rows by id and not by time.
std::int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Each digit uses the low four bits of one draw. The generator is per thread because the
// constructor and the uploader both call this.
std::string RandomHex(std::size_t digits) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(digits, '0');
    for (char& c : out)
        c = kHex[rng() & 15u];
    return out;
}

// The reason for a failure stays on the connection, where callers fetch it with sqlite3_errmsg
// before closing.
bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

// Opens the queue file for one thread's use; null with `error` set when it cannot be had. Every
// connection is closed with sqlite3_close_v2, which waits for statements still alive in the
// closing scope to be finalised instead of failing and leaking the connection.
sqlite3* OpenFile(const std::filesystem::path& file, bool readOnly, std::string& error) {
    sqlite3* db = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must never use one
    // at the same time. A failed open usually still yields a handle that carries the message and
    // has to be closed; it is null only when that handle could not be allocated.
    if (sqlite3_open_v2(file.c_str(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return nullptr;
    }
    // Writer and uploader contend for the write lock now and then; neither holds it for long.
    sqlite3_busy_timeout(db, 2000);
    if (!readOnly) {
        // The chain stops at the first failure, so the message read below belongs to that step.
        // Each step can be repeated on an existing file, which matters because the writer and the
        // uploader both run it.
        const bool ok =
            Exec(db, "PRAGMA journal_mode=WAL") && Exec(db, "PRAGMA synchronous=NORMAL") &&
            Exec(db, "CREATE TABLE IF NOT EXISTS events (id INTEGER PRIMARY KEY, name TEXT NOT NULL, "
                     "time_ms INTEGER NOT NULL, session TEXT NOT NULL, batch TEXT)") &&
            Exec(db, "CREATE INDEX IF NOT EXISTS events_batch ON events(batch)");
        if (!ok) {
            error = sqlite3_errmsg(db);
            sqlite3_close_v2(db);
            return nullptr;
        }
    }
    return db;
}

} // namespace

// A prepared statement that finalises itself.
class AnalyticsQueue::Statement {
public:
    // A failed prepare leaves stmt_ null; callers test for that through operator bool, and
    // finalising null does nothing.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    explicit operator bool() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }
    // Parameters count from 1, while the columns in Text and Int count from 0. SQLITE_TRANSIENT
    // makes SQLite copy the text, so the view may die after the call.
    void Bind(int i, std::string_view text) {
        sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void Bind(int i, std::int64_t value) { sqlite3_bind_int64(stmt_, i, value); }
    int Step() { return sqlite3_step(stmt_); }
    // A NULL column reads as an empty string. The text is fetched before its byte count, since
    // fetching it may convert the value and change the length.
    std::string Text(int col) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
        return t ? std::string(t, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : std::string();
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(stmt_, col); }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::unique_ptr<AnalyticsQueue> AnalyticsQueue::Open(Options options) {
    std::error_code ec;
    // The error code is ignored here: if the directory is really missing, opening the file fails
    // next and reports it.
    std::filesystem::create_directories(options.file.parent_path(), ec);
    std::unique_ptr<AnalyticsQueue> queue(new AnalyticsQueue(std::move(options)));
    std::string error;
    queue->writerDb_ = OpenFile(queue->options_.file, false, error);
    if (!queue->writerDb_) {
        Debug::LogError("analytics: cannot open " + queue->options_.file.string() + ": " + error +
                        "; this run's events are not kept");
        return nullptr;
    }
    // Threads start only once writerDb_ is set. They hold a bare pointer to the queue, which stays
    // valid because the destructor joins them.
    queue->writer_ = std::thread([q = queue.get()] { q->WriterLoop(); });
    if (!queue->options_.collectorUrl.empty())
        queue->uploader_ = std::thread([q = queue.get()] { q->UploaderLoop(); });
    return queue;
}

AnalyticsQueue::AnalyticsQueue(Options options) : options_(std::move(options)), session_(RandomHex(16)) {
    if (!options_.post) {
        const auto timeout = options_.timeout;
        options_.post = [timeout](const std::string& url, std::string body) {
            return HttpClient::PostJson(url, std::move(body), timeout);
        };
    }
    frame_.reserve(16);
}

AnalyticsQueue::~AnalyticsQueue() {
    // The last partial frame must be handed over before stop_ is set, because the writer leaves
    // once it sees stop_ with nothing pending. writerDb_ is closed only after the join, when no
    // thread uses it. Batches not yet sent stay in the file for a later run. This also runs after
    // a failed Open, with no threads and a null connection.
    EndFrame();
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wakeWriter_.notify_all();
    wakeUploader_.notify_all();
    if (writer_.joinable()) writer_.join();
    if (uploader_.joinable()) uploader_.join();
    sqlite3_close_v2(writerDb_);
}

void AnalyticsQueue::LogEvent(std::string_view name) {
    frame_.push_back({std::string(name), NowMs()});
}

void AnalyticsQueue::EndFrame() {
    if (frame_.empty()) return;
    {
        std::lock_guard lock(mutex_);
        handedOver_.push_back(std::move(frame_));
        ++framesHanded_;
    }
    // A moved-from vector has no guaranteed contents, so it is replaced before the next frame
    // appends to it.
    frame_ = {};
    frame_.reserve(16);
    wakeWriter_.notify_one();
}

void AnalyticsQueue::Flush() {
    EndFrame();
    std::unique_lock lock(mutex_);
    // With 7 frames handed over and 6 written, this sleeps until the writer raises its count to 7.
    written_.wait(lock, [this] { return framesWritten_ == framesHanded_; });
}

bool AnalyticsQueue::WaitUploaded(std::chrono::milliseconds limit) {
    Flush();
    if (!uploader_.joinable()) return false;
    std::unique_lock lock(mutex_);
    // Idle is only an answer when the uploader found the queue empty after the last frame was
    // written: a frame written since has not been looked at yet.
    return uploaded_.wait_for(lock, limit, [this] {
        return uploaderIdle_ && idleAfter_ == framesWritten_ && framesWritten_ == framesHanded_;
    });
}

void AnalyticsQueue::WriterLoop() {
    // One statement for the writer's whole life, reset for every row.
    Statement insert(writerDb_, "INSERT INTO events (name, time_ms, session) VALUES (?1, ?2, ?3)");
    std::unique_lock lock(mutex_);
    while (true) {
        wakeWriter_.wait(lock, [this] { return stop_ || !handedOver_.empty(); });
        if (handedOver_.empty()) return; // stopping, and everything is written
        // Taking all waiting frames in one swap lets the lock go during the disk writes, so
        // EndFrame never waits for SQLite.
        std::vector<std::vector<PendingEvent>> frames;
        frames.swap(handedOver_);
        lock.unlock();
        for (const auto& frame : frames)
            if (!WriteFrame(insert, frame))
                std::fprintf(stderr, "error: analytics: %s\n", sqlite3_errmsg(writerDb_));
        lock.lock();
        // Frames count as written even when WriteFrame failed; otherwise Flush would wait forever.
        framesWritten_ += frames.size();
        written_.notify_all();
        wakeUploader_.notify_all();
    }
}

bool AnalyticsQueue::WriteFrame(Statement& insert, const std::vector<PendingEvent>& events) {
    // IMMEDIATE takes the write lock at the start, so waiting for the uploader happens here and
    // not halfway through the rows.
    if (!insert || !Exec(writerDb_, "BEGIN IMMEDIATE")) return false;
    bool ok = true;
    for (std::size_t i = 0; ok && i < events.size(); ++i) {
        // A statement that has been stepped refuses new bindings until it is reset.
        sqlite3_reset(insert.get());
        insert.Bind(1, events[i].name);
        insert.Bind(2, events[i].timeMs);
        insert.Bind(3, session_);
        ok = insert.Step() == SQLITE_DONE;
    }
    if (ok && Exec(writerDb_, "COMMIT")) return true;
    // Ends the failed transaction, so that the next frame's BEGIN is not refused as nested.
    Exec(writerDb_, "ROLLBACK");
    return false;
}

bool AnalyticsQueue::NextBatch(sqlite3* db, std::string& id, std::string& body) {
    {
        // A batch fixed earlier and not yet acknowledged goes first, under its own id.
        Statement open(db, "SELECT batch FROM events WHERE batch IS NOT NULL ORDER BY id LIMIT 1");
        if (open && open.Step() == SQLITE_ROW) id = open.Text(0);
    }
    // Nothing is pending, so the oldest rows without a batch get a new id. With 450 rows and a
    // batchSize of 200, successive batches hold 200, 200 and 50. The COMMIT comes before the body
    // is built, so the id is in the file before the caller can send it.
    if (id.empty()) {
        id = RandomHex(20);
        if (!Exec(db, "BEGIN IMMEDIATE")) return false;
        Statement take(db, "UPDATE events SET batch = ?1 WHERE id IN "
                           "(SELECT id FROM events WHERE batch IS NULL ORDER BY id LIMIT ?2)");
        take.Bind(1, id);
        take.Bind(2, static_cast<std::int64_t>(options_.batchSize));
        const bool taken = take && take.Step() == SQLITE_DONE;
        const int count = taken ? sqlite3_changes(db) : 0;
        if (!taken || !Exec(db, "COMMIT")) {
            Exec(db, "ROLLBACK");
            return false;
        }
        // No row took the new id, so it is simply dropped.
        if (count == 0) return false;
    }
    Statement rows(db, "SELECT name, time_ms, session FROM events WHERE batch = ?1 ORDER BY id");
    rows.Bind(1, id);
    nlohmann::json events = nlohmann::json::array();
    while (rows && rows.Step() == SQLITE_ROW)
        events.push_back({{"name", rows.Text(0)}, {"time", rows.Int(1)}, {"session", rows.Text(2)}});
    if (events.empty()) return false;
    body = nlohmann::json{{"batch", id}, {"events", std::move(events)}}.dump();
    return true;
}

void AnalyticsQueue::UploaderLoop() {
    std::string error;
    sqlite3* db = OpenFile(options_.file, false, error);
    if (!db) {
        std::fprintf(stderr, "error: analytics: the uploader cannot open %s: %s\n", options_.file.c_str(),
                     error.c_str());
        return;
    }
    std::chrono::milliseconds backoff = options_.retryFirst;
    std::unique_lock lock(mutex_);
    while (!stop_) {
        // Read before looking at the file. If seen is 3 and a fourth frame is written during
        // NextBatch, the idle wait below finds 4 != 3 and looks again at once, so no frame is
        // missed.
        const std::uint64_t seen = framesWritten_;
        lock.unlock();
        std::string id, body;
        const bool have = NextBatch(db, id, body);
        if (have) {
            // Sent without the lock, so a slow collector holds up neither the frame thread nor the
            // writer. The body is given away here; a retry rebuilds it from the rows that still
            // carry the id.
            const HttpResponse answer = options_.post(options_.collectorUrl, std::move(body));
            if (answer.ok()) {
                Statement drop(db, "DELETE FROM events WHERE batch = ?1");
                drop.Bind(1, id);
                drop.Step();
                backoff = options_.retryFirst;
                lock.lock();
                continue;
            }
        }
        lock.lock();
        if (have) {
            // The collector is down or refused the batch: the same batch goes again after a wait.
            wakeUploader_.wait_for(lock, backoff, [this] { return stop_; });
            // With the defaults the waits are 500, 1000, 2000, 4000, 8000, 16000 and then 30000
            // ms. New frames do not cut a wait short, only stop_ does.
            backoff = std::min(backoff * 2, options_.retryMax);
            continue;
        }
        uploaderIdle_ = true;
        idleAfter_ = seen;
        uploaded_.notify_all();
        wakeUploader_.wait(lock, [&] { return stop_ || framesWritten_ != seen; });
        uploaderIdle_ = false;
    }
    lock.unlock();
    sqlite3_close_v2(db);
}

bool AnalyticsQueue::ReadEvents(const std::filesystem::path& file, std::size_t last,
                                std::vector<StoredEvent>& out, std::string& error) {
    sqlite3* db = OpenFile(file, true, error);
    if (!db) return false;
    // For the newest rows, the inner query picks from the end and the outer one turns them round:
    // with ids 1 to 10 and last = 3 it picks 10, 9, 8 and returns 8, 9, 10. Results are appended
    // to out, which is not cleared.
    Statement rows(db, last == 0
                           ? "SELECT id, name, time_ms, session FROM events ORDER BY id"
                           : "SELECT id, name, time_ms, session FROM (SELECT * FROM events ORDER BY id DESC "
                             "LIMIT ?1) ORDER BY id");
    if (!rows) {
        error = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return false;
    }
    if (last != 0) rows.Bind(1, static_cast<std::int64_t>(last));
    while (rows.Step() == SQLITE_ROW)
        out.push_back({rows.Int(0), rows.Text(1), rows.Int(2), rows.Text(3)});
    sqlite3_close_v2(db);
    return true;
}

bool AnalyticsQueue::CountEvents(const std::filesystem::path& file,
                                 std::vector<std::pair<std::string, std::int64_t>>& out, std::string& error) {
    sqlite3* db = OpenFile(file, true, error);
    if (!db) return false;
    // Counts only rows still in the file; those deleted after an upload no longer appear.
    Statement rows(db, "SELECT name, COUNT(*) FROM events GROUP BY name ORDER BY name");
    if (!rows) {
        error = sqlite3_errmsg(db);
        sqlite3_close_v2(db);
        return false;
    }
    while (rows.Step() == SQLITE_ROW)
        out.emplace_back(rows.Text(0), rows.Int(1));
    sqlite3_close_v2(db);
    return true;
}

} // namespace rb
