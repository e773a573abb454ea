// The service platform's backends against a real loopback server: remote configuration over
// HTTP, analytics batches uploaded, retried and never lost to a kill, and the main-loop watchdog.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "app/App.h"
#include "host/sdk/AnalyticsQueue.h"
#include "host/sdk/ServiceHost.h"
#include "host/sdk/Watchdog.h"
#include "platform/core/Debug.h"
#include "platform/core/MainThread.h"
#include "platform/store/StoreTestSupport.h"
#include "services/remoteConfigScript.h"
#include "support/World.h"

namespace rb {
namespace {

using namespace std::chrono_literals;

// A loopback server on a port of its own; handlers are added before Start.
class Loopback {
public:
    // The port is taken here and not in Start, so Url() is valid before anything is served; the
    // fork test below relies on that gap.
    Loopback() { port_ = server.bind_to_any_port("127.0.0.1"); }
    ~Loopback() { Stop(); }
    // Returns only once the server reports that it runs, so a request made after Start has a
    // thread to answer it.
    void Start() {
        thread_ = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind return, which lets the join finish. The joinable() check
    // covers a server that was never started and a second call from the destructor; destroying a
    // thread that is still joinable would end the process.
    void Stop() {
        server.stop();
        if (thread_.joinable()) thread_.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }

    httplib::Server server;

private:
    int port_ = 0;
    std::thread thread_;
};

// --- Remote configuration ---------------------------------------------------------------------

struct FetchCase {
    const char* what;
    int status; // the server's answer; 0: no server on the port
    const char* body;
    std::chrono::milliseconds delay;
    bool applied; // the switches take the server's values
};

// Each case gets its own server, data directory and host. The "values" answer is the opposite of
// what both switches hold after a failed fetch (RectBanner true, SecondBanner false), so an
// applied answer can't be mistaken for an ignored one.
TEST(RemoteConfigHttp, ValuesAreFetchedAndAppliedAndEveryFailureLeavesTheSwitches) {
    const FetchCase cases[] = {
        {"values", 200, R"({"RectBanner":false,"SecondBanner":true})", 0ms, true},
        {"server down", 0, "", 0ms, false},
        {"HTTP 500", 500, R"({"RectBanner":false})", 0ms, false},
        {"stalled past the timeout", 200, R"({"RectBanner":false})", 2500ms, false},
        {"malformed JSON", 200, R"({"RectBanner":fal)", 0ms, false},
        {"not an object", 200, R"([true,false])", 0ms, false},
    };
    for (const FetchCase& c : cases) {
        SCOPED_TRACE(c.what);
        Loopback server;
        server.server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
            // For the stalled case this is 2500 ms against the timeoutSeconds of 1.0 written
            // below, so the client has given up before the answer goes out.
            std::this_thread::sleep_for(c.delay);
            res.status = c.status;
            res.set_content(c.body, "application/json");
        });
        server.Start();
        // Nothing listens on port 1: the connection is refused at once.
        const std::string url = c.status != 0 ? server.Url("/config") : "http://127.0.0.1:1/config";

        test::TempDir data;
        std::filesystem::create_directories(data.Path() / "settings");
        // The stream is a temporary, closed at the end of this statement, so the settings are
        // fully on disk before the host is made.
        std::ofstream(data.Path() / "settings" / "services.json")
            << nlohmann::json{{"remoteConfigUrl", url}, {"timeoutSeconds", 1.0}}.dump();
        // Log lines, queued main-thread work and the script's switches are static state shared by
        // the whole process; without these resets a case could pass or fail on what the previous
        // one left.
        Debug::Clear();
        MainThread::Clear();
        remoteConfigScript::ResetClassValues();
        ServiceHostOptions o;
        o.contentDir = App::DefaultContentDir();
        o.dataDir = data.Path();
        ServiceHost host(std::move(o));
        host.Install();
        test::World world;
        world.Create("Remote")->AddComponent<remoteConfigScript>();
        // Waiting for idle before each frame keeps the fetch from racing the frame that should see
        // its result. Several rounds leave room for work that one frame starts and a later one
        // completes.
        for (int i = 0; i < 3; ++i) {
            host.WaitIdle();
            world.Frame();
        }
        // When applied, RectBanner becomes false and SecondBanner true; after any failure they
        // stay true and false.
        EXPECT_EQ(remoteConfigScript::RectValueResult, !c.applied);
        EXPECT_EQ(remoteConfigScript::SecondBannerValueResult, c.applied);
        bool failed = false;
        for (const LogLine& l : Debug::Lines())
            failed |= l.text == "FetchComplete was unsuccessful\nLastFetchStatus: Failure";
        EXPECT_EQ(failed, !c.applied);
        // Drops whatever is still queued while the host and the world of this case are alive, as
        // both are destroyed at the end of the iteration.
        MainThread::Clear();
    }
}

// --- Analytics --------------------------------------------------------------------------------

// A collector that keeps what it acknowledged, and drops a batch it has seen before.
struct Collector {
    // Handlers run on the server's threads while the test's thread reads, so this guards the plain
    // containers, refuseFirst and heldBatch; the two flags are atomic instead.
    std::mutex mutex;
    std::vector<std::string> batchesSeen;                         // every request's batch id, in order
    std::map<std::string, std::vector<std::string>> acknowledged; // batch -> event names
    int refuseFirst = 0;                                          // answer 503 to this many requests first
    std::atomic<bool> hold{false};                                // keep the next request open until released
    std::atomic<bool> holding{false};
    std::string heldBatch;

    // The handler captures this, so a Collector has to outlive the server it is registered on: the
    // tests declare it before their Loopback, whose destructor joins the serving thread first.
    void Serve(httplib::Server& server) {
        server.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            const nlohmann::json j = nlohmann::json::parse(req.body);
            const std::string id = j.at("batch");
            // exchange lets exactly one request take the hold, even if several arrive together;
            // those after it are handled normally.
            if (hold.exchange(false)) {
                {
                    // The lock is dropped before the long wait, so other requests and Names()
                    // aren't blocked by the held one. The id is stored before holding is raised,
                    // so whoever sees the flag finds heldBatch filled in.
                    std::lock_guard lock(mutex);
                    heldBatch = id;
                }
                holding = true;
                // Gives up after about 5 s (500 waits of 10 ms) if nobody releases it. The held
                // request is answered 503 and never enters batchesSeen.
                for (int i = 0; i < 500 && holding; ++i)
                    std::this_thread::sleep_for(10ms);
                res.status = 503;
                return;
            }
            std::lock_guard lock(mutex);
            // Recorded before the refusal check, so refused attempts are in the list too and
            // retries can be compared by id.
            batchesSeen.push_back(id);
            if (refuseFirst > 0) {
                --refuseFirst;
                res.status = 503;
                return;
            }
            if (!acknowledged.count(id))
                for (const auto& e : j.at("events"))
                    acknowledged[id].push_back(e.at("name"));
            res.status = 200;
        });
    }
    // A multiset, so an event delivered under two different batch ids shows up twice and fails the
    // comparison with Expected().
    std::multiset<std::string> Names() {
        std::lock_guard lock(mutex);
        std::multiset<std::string> out;
        for (const auto& [id, names] : acknowledged)
            out.insert(names.begin(), names.end());
        return out;
    }
};

// Retries of 20 to 100 ms keep the tests short. With at most 25 events to a batch, the 60 and 80
// events logged below can't fit in a single upload.
AnalyticsQueue::Options QueueAt(const std::filesystem::path& file, const std::string& url) {
    AnalyticsQueue::Options o;
    o.file = file;
    o.collectorUrl = url;
    o.timeout = 2000ms;
    o.retryFirst = 20ms;
    o.retryMax = 100ms;
    o.batchSize = 25;
    return o;
}

// Numbers run on across frames: 4 frames of 3 give e0 to e11, the names Expected(12) would list.
void LogFrames(AnalyticsQueue& q, int frames, int perFrame) {
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < perFrame; ++i)
            q.LogEvent("e" + std::to_string(f * perFrame + i));
        q.EndFrame();
    }
}

std::multiset<std::string> Expected(int n) {
    std::multiset<std::string> out;
    for (int i = 0; i < n; ++i)
        out.insert("e" + std::to_string(i));
    return out;
}

// The queue is closed by the inner scope before its file is read back, so the events are checked
// as stored, not as held in memory. A limit of 0 reads them all; a limit of 2 gives the newest
// two, still oldest first (e10, e11).
TEST(AnalyticsQueue, KeepsEveryEventWithItsSessionWhenNoCollectorIsSet) {
    test::TempDir dir;
    std::string session;
    {
        auto q = AnalyticsQueue::Open(QueueAt(dir / "analytics.db", ""));
        ASSERT_TRUE(q);
        session = q->session();
        LogFrames(*q, 4, 3);
    }
    std::vector<StoredEvent> events;
    std::string error;
    ASSERT_TRUE(AnalyticsQueue::ReadEvents(dir / "analytics.db", 0, events, error)) << error;
    ASSERT_EQ(events.size(), 12u);
    EXPECT_EQ(events.front().name, "e0");
    EXPECT_EQ(events.back().name, "e11");
    EXPECT_EQ(events.back().session, session);
    EXPECT_GT(events.back().timeMs, 1'600'000'000'000);

    events.clear();
    ASSERT_TRUE(AnalyticsQueue::ReadEvents(dir / "analytics.db", 2, events, error));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "e10");
}

// With refuseFirst at 3, entries 0 to 2 of batchesSeen are the refusals and entry 3 is the first
// accepted one. The file must end up empty, since an event leaves it once acknowledged.
TEST(AnalyticsQueue, UploadsInBatchesRetriesWhileTheCollectorIsDownAndDeletesOnlyWhatWasAcknowledged) {
    test::TempDir dir;
    Collector collector;
    collector.refuseFirst = 3;
    Loopback server;
    collector.Serve(server.server);
    server.Start();
    {
        auto q = AnalyticsQueue::Open(QueueAt(dir / "analytics.db", server.Url("/collect")));
        ASSERT_TRUE(q);
        LogFrames(*q, 10, 6);
        ASSERT_TRUE(q->WaitUploaded(10s));
    }
    EXPECT_EQ(collector.Names(), Expected(60));
    // The refused batch went again under the same id, three times refused, then taken.
    ASSERT_GE(collector.batchesSeen.size(), 4u);
    EXPECT_EQ(collector.batchesSeen[0], collector.batchesSeen[3]);
    std::vector<StoredEvent> left;
    std::string error;
    ASSERT_TRUE(AnalyticsQueue::ReadEvents(dir / "analytics.db", 0, left, error));
    EXPECT_TRUE(left.empty());
}

TEST(AnalyticsQueue, AProcessKilledMidUploadLosesNothingAndRepeatsNoAcknowledgedBatch) {
    test::TempDir dir;
    const auto file = dir / "analytics.db";
    Collector collector;
    collector.hold = true;
    Loopback server; // bound before the fork, served after it: no thread crosses the fork
    collector.Serve(server.server);
    const std::string url = server.Url("/collect");

    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves through _exit so that it never returns into the test runner or runs the
    // parent's exit handlers. If the queue can't be opened it uploads nothing, and the parent's
    // wait for holding fails.
    if (pid == 0) {
        Debug::SetEcho(false);
        auto q = AnalyticsQueue::Open(QueueAt(file, url));
        if (!q) _exit(3);
        LogFrames(*q, 8, 10);
        q->Flush();
        std::this_thread::sleep_for(30s); // killed long before
        _exit(0);
    }
    server.Start();
    for (int i = 0; i < 1000 && !collector.holding; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(collector.holding) << "the child never uploaded";
    // SIGKILL can't be caught, so no destructor or final flush runs in the child and only what it
    // already wrote to disk survives.
    kill(pid, SIGKILL);
    int status = 0;
    // Reaps the child, so it is certainly gone before the parent opens the same file.
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    // Releases the held handler, whose 503 acknowledges nothing; hold is already false, so the
    // next run's requests go straight through.
    collector.holding = false;

    // The next run sends what the killed one had on disk, the interrupted batch first.
    {
        auto q = AnalyticsQueue::Open(QueueAt(file, url));
        ASSERT_TRUE(q);
        ASSERT_TRUE(q->WaitUploaded(10s));
    }
    EXPECT_EQ(collector.Names(), Expected(80));
    ASSERT_FALSE(collector.batchesSeen.empty());
    // The same id after a restart shows that the batch's identity was kept on disk and not made
    // anew. The held attempt isn't in batchesSeen, so its resend counts once in the uniqueness
    // check below.
    EXPECT_EQ(collector.batchesSeen.front(), collector.heldBatch);
    std::set<std::string> unique(collector.batchesSeen.begin(), collector.batchesSeen.end());
    EXPECT_EQ(unique.size(), collector.batchesSeen.size()) << "an acknowledged batch was sent again";
}

// --- Watchdog ---------------------------------------------------------------------------------

struct Reports {
    std::mutex mutex;
    std::vector<std::pair<std::chrono::steady_clock::time_point, std::string>> lines;
    // The sink runs on the watchdog's side and stamps each line on arrival, which is what lets a
    // test measure the delay. It captures this, so Reports must be declared before the Watchdog
    // that uses it.
    Watchdog::Report Sink() {
        return [this](const std::string& line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(std::chrono::steady_clock::now(), line);
        };
    }
};

// Beats 100 to 109 come first, so the report must name frame 109, the last one seen. The stall
// lasts 6 s, and a report under that mark came during the stall rather than with beat 110. Exactly
// two lines means the stall isn't reported repeatedly.
TEST(Watchdog, AStalledLoopIsReportedSoonAfterFiveSecondsAndAgainWhenItTurns) {
    Heartbeat beat;
    beat.SetScene("SkyLevel");
    Reports reports;
    Watchdog dog(beat, reports.Sink());
    dog.Start();
    for (int i = 0; i < 10; ++i) {
        beat.Beat(100 + i);
        std::this_thread::sleep_for(10ms);
    }
    const auto stalledAt = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(6s);
    beat.Beat(110);
    std::this_thread::sleep_for(300ms);

    // Declared after the watchdog, so it is released before the watchdog's destructor runs; a
    // report waiting for the mutex can then finish.
    std::lock_guard lock(reports.mutex);
    ASSERT_EQ(reports.lines.size(), 2u);
    const double firedAfter = std::chrono::duration<double>(reports.lines[0].first - stalledAt).count();
    EXPECT_GT(firedAfter, 5.0);
    EXPECT_LT(firedAfter, 6.0);
    EXPECT_NE(reports.lines[0].second.find("not responding"), std::string::npos);
    EXPECT_NE(reports.lines[0].second.find("\"SkyLevel\", frame 109"), std::string::npos);
    EXPECT_NE(reports.lines[1].second.find("turns again"), std::string::npos);
}

// The loop runs for at least a second, several times the 200 ms given here, so a watchdog that
// counted from Start instead of from the latest beat would be caught.
TEST(Watchdog, ALoopThatKeepsTurningIsNeverReported) {
    Heartbeat beat;
    Reports reports;
    Watchdog dog(beat, reports.Sink(), 200ms, 10ms);
    dog.Start();
    for (int i = 0; i < 100; ++i) {
        beat.Beat(i);
        std::this_thread::sleep_for(10ms);
    }
    std::lock_guard lock(reports.mutex);
    EXPECT_TRUE(reports.lines.empty());
}

} // namespace
} // namespace rb
