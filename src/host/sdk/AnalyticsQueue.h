#pragma once
// Analytics that loses nothing. Every event is kept first in a queue of its own, an SQLite file
// beside the progress store (<dataDir>/analytics.db, WAL), one transaction per frame's events,
// each row with its time stamp and the run's session id:
//     events (id INTEGER PRIMARY KEY, name TEXT, time_ms INTEGER, session TEXT, batch TEXT)
// The frame thread only appends to a buffer (LogEvent) and hands the frame's buffer over at the
// end of the frame (EndFrame); the writes happen on the queue's writer thread, so logging never
// blocks a frame.
//
// With a collector address set, an uploader thread sends the queue in batches as JSON over HTTP
// POST:  {"batch":"<id>","events":[{"name":…,"time":<unix ms>,"session":…},…]}
// A batch's id and its rows are fixed in the file before it is first sent, so after a failure or a
// killed process the same rows go again under the same id, and a collector drops the repeat. Rows
// are deleted only after the collector answered 2xx; while it is down the uploader retries with
// a doubling backoff. A kill can lose at most the events of the frame being handed over; nothing
// on disk is lost, and no batch the uploader saw acknowledged is sent again.
//
// A file that cannot be opened leaves analytics in memory only for the run, with one error line.
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "host/sdk/HttpClient.h"
#include "platform/sdk/Analytics.h"

struct sqlite3;

namespace rb {

inline constexpr std::string_view kAnalyticsFileName = "analytics.db";

struct StoredEvent {
    std::int64_t id = 0;
    std::string name;
    std::int64_t timeMs = 0;
    std::string session;
};

class AnalyticsQueue final : public IAnalytics {
public:
    struct Options {
        std::filesystem::path file;
        // Empty: nothing is uploaded; the queue only keeps.
        std::string collectorUrl;
        std::chrono::milliseconds timeout{5000};
        std::chrono::milliseconds retryFirst{500};
        std::chrono::milliseconds retryMax{30000};
        std::size_t batchSize = 200;
        // How a batch reaches the collector; empty: HttpClient::PostJson. Runs on the uploader.
        std::function<HttpResponse(const std::string& url, std::string body)> post;
    };

    // Null, with an error line logged, when the file cannot be opened.
    static std::unique_ptr<AnalyticsQueue> Open(Options options);
    // Writes what was handed over, then stops both threads (an upload in flight is finished).
    ~AnalyticsQueue() override;
    AnalyticsQueue(const AnalyticsQueue&) = delete;
    AnalyticsQueue& operator=(const AnalyticsQueue&) = delete;

    // Frame thread.
    void LogEvent(std::string_view name) override;
    // Frame thread, once a frame: hands the frame's events to the writer as one transaction.
    void EndFrame();
    // Hands over what is buffered and waits until the writer has it on disk (exit, tests).
    void Flush();
    // Waits until the uploader has nothing left to send, or the time is up; true when empty.
    bool WaitUploaded(std::chrono::milliseconds limit);

    const std::string& session() const { return session_; }
    const std::filesystem::path& file() const { return options_.file; }

    // Reading a queue file, for `ridgeback analytics`: the newest `last` events, oldest first
    // (all when 0), and the count per name. False with error set when the file cannot be read.
    static bool ReadEvents(const std::filesystem::path& file, std::size_t last, std::vector<StoredEvent>& out,
                           std::string& error);
    static bool CountEvents(const std::filesystem::path& file,
                            std::vector<std::pair<std::string, std::int64_t>>& out, std::string& error);

private:
    struct PendingEvent {
        std::string name;
        std::int64_t timeMs;
    };

    class Statement;

    explicit AnalyticsQueue(Options options);
    void WriterLoop();
    void UploaderLoop();
    bool WriteFrame(Statement& insert, const std::vector<PendingEvent>& events);
    // Uploader: the batch to send next (an unacknowledged one first), its id and body; false when
    // the queue is empty.
    bool NextBatch(sqlite3* db, std::string& id, std::string& body);

    Options options_;
    std::string session_;
    sqlite3* writerDb_ = nullptr;

    std::vector<PendingEvent> frame_; // frame thread only

    std::mutex mutex_;
    std::condition_variable wakeWriter_, written_, wakeUploader_, uploaded_;
    std::vector<std::vector<PendingEvent>> handedOver_;
    std::uint64_t framesHanded_ = 0, framesWritten_ = 0;
    bool uploaderIdle_ = false;
    std::uint64_t idleAfter_ = 0; // framesWritten_ when the uploader last found nothing to send
    bool stop_ = false;

    std::thread writer_;
    std::thread uploader_;
};

} // namespace rb
