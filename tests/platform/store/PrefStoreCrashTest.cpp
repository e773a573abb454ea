// A writer process is killed at random moments; the store it leaves must always open cleanly and
// hold every frame it reported as committed, each frame's values together.
#include "platform/store/PrefStore.h"

#include "platform/store/SqlitePrefBackend.h"
#include "platform/store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <poll.h>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace rb {
namespace {

using test::ErrorLines;
using test::TempDir;
namespace fs = std::filesystem;

// Exit codes of a child that stopped on its own (it should only ever die by the signal).
enum ChildExit { kOpenFailed = 10, kRecovered = 11, kCommitFailed = 12, kPipeFailed = 13 };

// Runs in the forked child: store work only, then _exit. Each frame n sets "frame", "mirror" and
// "negated" (which must always agree) and one of eight rotating keys, commits, and only then
// reports n to the parent.
[[noreturn]] void WriterChild(const fs::path& file, int reportFd) {
    auto backend = SqlitePrefBackend::Open(file);
    if (!backend) _exit(kOpenFailed);
    if (!backend->Backup().empty()) _exit(kRecovered);
    PrefStore::Open(std::move(backend));
    for (int32_t n = PrefStore::GetInt("frame") + 1;; ++n) {
        PrefStore::SetInt("frame", n);
        PrefStore::SetInt("mirror", n);
        PrefStore::SetInt("negated", -n);
        PrefStore::SetInt("k" + std::to_string(n % 8), n);
        PrefStore::Commit();
        if (PrefStore::PendingCount() != 0) _exit(kCommitFailed);
        const char* bytes = reinterpret_cast<const char*>(&n);
        std::size_t done = 0;
        while (done < sizeof n) {
            const ssize_t w = write(reportFd, bytes + done, sizeof n - done);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) _exit(kPipeFailed);
            done += static_cast<std::size_t>(w);
        }
    }
}

// Reads whole int32 reports from `fd` until `deadline` (or EOF when `deadline` is empty),
// keeping the last one.
void ReadReports(int fd, std::optional<std::chrono::steady_clock::time_point> deadline, std::string& pending,
                 std::optional<int32_t>& last, int& count) {
    using namespace std::chrono;
    for (;;) {
        if (deadline) {
            const auto left = duration_cast<milliseconds>(*deadline - steady_clock::now()).count();
            if (left < 0) return;
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, static_cast<int>(left)) <= 0) continue;
        }
        char buffer[4096];
        const ssize_t r = read(fd, buffer, sizeof buffer);
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return;
        pending.append(buffer, static_cast<std::size_t>(r));
        std::size_t whole = pending.size() / sizeof(int32_t) * sizeof(int32_t);
        for (std::size_t i = 0; i < whole; i += sizeof(int32_t)) {
            int32_t n;
            std::memcpy(&n, pending.data() + i, sizeof n);
            last = n;
            ++count;
        }
        pending.erase(0, whole);
    }
}

TEST(PrefStoreCrashTest, KilledWriterNeverLosesACommittedFrameNorTearsTheStore) {
    Debug::SetEcho(false);
    PrefStore::Close(); // no SQLite connection may cross the fork
    TempDir dir;
    const fs::path file = dir / "prefs.db";

    std::mt19937 rng(0x5eed);
    // Mostly short lives, to hit the open and the first commits; some long enough for the WAL to
    // reach its checkpoint size (about a thousand commits) so kills land inside a checkpoint too.
    std::uniform_int_distribution<int> shortLife(0, 8000), longLife(8000, 60000);
    int32_t onDisk = 0; // "frame" as the last check found it
    int reportsTotal = 0;

    for (int round = 0; round < 50; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const int lifeUs = round % 5 == 4 ? longLife(rng) : shortLife(rng);
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            WriterChild(file, fds[1]);
        }
        close(fds[1]);

        std::string pending;
        std::optional<int32_t> lastReported;
        int reports = 0;
        ReadReports(fds[0], std::chrono::steady_clock::now() + std::chrono::microseconds(lifeUs), pending,
                    lastReported, reports);
        kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ReadReports(fds[0], std::nullopt, pending, lastReported, reports); // what it wrote before dying
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own, exit code " << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        reportsTotal += reports;

        ErrorLines errors;
        auto backend = SqlitePrefBackend::Open(file);
        ASSERT_NE(backend, nullptr);
        EXPECT_TRUE(backend->Backup().empty()) << "the store was taken for damaged";
        EXPECT_EQ(errors.Count(), 0u);
        PrefStore::Open(std::move(backend));

        // At least the last reported frame; at most the one it was committing when killed.
        const int32_t committed = lastReported.value_or(onDisk);
        const int32_t frame = PrefStore::GetInt("frame");
        EXPECT_GE(frame, committed);
        EXPECT_LE(frame, committed + 1);
        if (PrefStore::HasKey("frame")) {
            EXPECT_EQ(PrefStore::GetInt("mirror"), frame) << "half a frame was stored";
            EXPECT_EQ(PrefStore::GetInt("negated"), -frame) << "half a frame was stored";
            EXPECT_EQ(PrefStore::GetInt("k" + std::to_string(frame % 8)), frame);
        }
        onDisk = frame;
        PrefStore::Close();
        if (HasFailure()) return;
    }
    EXPECT_GT(reportsTotal, 0) << "the writer never got to commit";
}

} // namespace
} // namespace rb
