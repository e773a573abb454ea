// The store under real file-system faults: a store that can be read but not written shows the
// progress it holds, a full disk during play loses no commit, the WAL stays small, and a data
// directory has one owner at a time. The faults are real: tmpfs mounts that are full or
// read-only (PrivateMount.h), and a second process holding the lock.
#include "platform/store/DataDir.h"
#include "platform/store/PrefStore.h"
#include "platform/store/SqlitePrefBackend.h"
#include "platform/store/StoreTestSupport.h"
#include "support/PrivateMount.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <chrono>
#include <csignal>
#include <thread>

namespace rb {
namespace {

using test::ErrorLines;
using test::TempDir;
namespace fs = std::filesystem;

// Verdict helpers for the forked child: "" or what went wrong.
std::string Expect(bool ok, const std::string& what) {
    return ok ? "" : what + "\n";
}

// Writes zeros into `file` until the disk refuses.
void FillDisk(const fs::path& file) {
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    static const char zeros[4096] = {};
    while (fd >= 0 && write(fd, zeros, sizeof zeros) > 0) {
    }
    if (fd >= 0) close(fd);
}

// Saves some progress in a process of its own, which exits as the game does or dies as a killed
// one: then its last commit sits in the WAL beside the file, with the -shm, never checkpointed.
// True when the store is there as asked.
bool SavedProgress(const fs::path& file, bool cleanExit) {
    const pid_t pid = fork();
    if (pid == 0) {
        PrefStore::Open(SqlitePrefBackend::Open(file));
        PrefStore::SetInt("coins", 4321);
        PrefStore::SetInt("UnlockedLevel", 7);
        PrefStore::Commit();
        if (cleanExit) {
            PrefStore::Close();
            _exit(0);
        }
        PrefStore::SetInt("coins", 5000);
        PrefStore::Commit();
        _exit(fs::exists(file.native() + "-wal") ? 0 : 1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class StoreFaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        PrefStore::Close(); // no SQLite connection may cross a fork
    }
    void TearDown() override { PrefStore::Close(); }
    TempDir dir;
};

TEST_F(StoreFaultTest, AStoreThatCannotBeWrittenShowsItsProgressAndSaysSoOnce) {
    struct Case {
        const char* what;
        bool cleanExit;
        bool readOnlyMount; // else the disk is filled up
        int32_t coins;
    } cases[] = {
        {"a read-only file system", true, true, 4321},
        {"a read-only file system over a killed run's WAL", false, true, 5000},
        {"a disk full at start", true, false, 4321},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path mnt = dir / "mnt";
        fs::create_directories(mnt);
        auto verdict = test::InPrivateTmpfs(mnt, 256 * 1024, [&](const fs::path& m) {
            const fs::path file = m / "data" / "prefs.db";
            if (!SavedProgress(file, c.cleanExit)) return std::string("the writer left no store");
            std::string v;
            if (c.readOnlyMount) {
                v += test::MakeReadOnly(m);
            } else {
                FillDisk(m / "filler");
            }
            ErrorLines errors;
            auto backend = SqlitePrefBackend::Open(file);
            v += Expect(backend != nullptr, "no store at all");
            if (!backend) return v;
            v += Expect(!backend->Writable() || !c.readOnlyMount, "a read-only mount taken for writable");
            PrefStore::Open(std::move(backend));
            v += Expect(PrefStore::GetInt("coins") == c.coins,
                        "coins " + std::to_string(PrefStore::GetInt("coins")) + ", the file holds " +
                            std::to_string(c.coins));
            v += Expect(PrefStore::GetInt("UnlockedLevel") == 7, "the unlocked level is not the saved one");
            PrefStore::SetInt("coins", 1);
            for (int i = 0; i < 3; ++i)
                PrefStore::Commit();
            v += Expect(PrefStore::GetInt("coins") == 1, "a value set this run does not read back");
            PrefStore::Close();
            const auto texts = errors.Texts();
            v += Expect(texts.size() == 1, std::to_string(texts.size()) + " error lines");
            if (!texts.empty())
                v += Expect(texts[0].find("will not be saved this run") != std::string::npos, texts[0]);
            return v;
        });
        if (!verdict) GTEST_SKIP() << "no mount namespace on this machine";
        EXPECT_EQ(*verdict, "");
    }
}

// A disk that fills up during play: the WAL gives its space back and every commit still lands,
// where it used to grow into the last free byte and refuse every commit after it.
TEST_F(StoreFaultTest, ADiskThatFillsUpDuringPlayLosesNoCommit) {
    const fs::path mnt = dir / "mnt";
    fs::create_directories(mnt);
    auto verdict = test::InPrivateTmpfs(mnt, 1024 * 1024, [&](const fs::path& m) {
        const fs::path file = m / "prefs.db";
        ErrorLines errors;
        PrefStore::Open(SqlitePrefBackend::Open(file));
        // Level completions: the coins grow, and a few other keys change with them.
        int32_t coins = 100;
        auto complete = [&](int level) {
            coins += 50 * (level % 30 + 1);
            PrefStore::SetInt("coins", coins);
            PrefStore::SetInt("UnlockedLevel", level % 30 + 1);
            PrefStore::SetInt("level", level % 30);
            PrefStore::Commit();
        };
        // A store from earlier runs: the database file already has its pages, so a checkpoint
        // only overwrites them.
        for (int level = 0; level < 20; ++level)
            complete(level);
        PrefStore::Close();
        PrefStore::Open(SqlitePrefBackend::Open(file));
        for (int level = 20; level < 40; ++level)
            complete(level);
        FillDisk(m / "filler");
        for (int level = 40; level < 3000; ++level)
            complete(level);
        std::string v = Expect(PrefStore::PendingCount() == 0,
                               std::to_string(PrefStore::PendingCount()) + " values never saved");
        PrefStore::Close();
        PrefStore::Open(SqlitePrefBackend::Open(file));
        v += Expect(PrefStore::GetInt("coins") == coins,
                    "the file holds " + std::to_string(PrefStore::GetInt("coins")) +
                        " coins, the run ended with " + std::to_string(coins));
        PrefStore::Close();
        for (const std::string& e : errors.Texts())
            v += "error line: " + e + "\n";
        return v;
    });
    if (!verdict) GTEST_SKIP() << "no mount namespace on this machine";
    EXPECT_EQ(*verdict, "");
}

// The frame thread never checkpoints, so the WAL is kept small by the checkpoint thread: after a
// burst of back-to-back commits it is cut back as soon as frames come at a game's pace.
TEST_F(StoreFaultTest, TheWalStaysSmallAtAFramesPace) {
    const fs::path file = dir / "prefs.db";
    const fs::path wal = file.native() + "-wal";
    auto backend = SqlitePrefBackend::Open(file);
    ASSERT_NE(backend, nullptr);
    const SqlitePrefBackend* store = backend.get();
    PrefStore::Open(std::move(backend));
    auto frame = [n = 0]() mutable {
        ++n;
        for (int k = 0; k < 16; ++k)
            PrefStore::SetInt("key" + std::to_string(k), n);
        PrefStore::Commit();
    };
    for (int i = 0; i < 3000; ++i)
        frame();
    constexpr std::uintmax_t kSmall = 256 * 1024; // the WAL's size limit
    std::uintmax_t size = fs::file_size(wal);
    // The WAL starts over only when a commit finds every frame of it checkpointed. Where each
    // checkpoint's syncs take longer than a frame (a loaded machine, a sanitizer build), a commit
    // every 10 ms always finds the last one's frames still waiting; the frames then come further
    // apart (up to 100 ms, a menu's pace) until the checkpoint thread keeps up. The loop ends as
    // soon as the WAL has started over small, at most about a minute.
    for (int i = 0; i < 1000 && size > kSmall; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::min(10 + i / 5, 100)));
        frame();
        size = fs::file_size(wal);
    }
    EXPECT_LE(size, kSmall);
    EXPECT_GT(store->CheckpointRuns(), 0);
}

// One data directory, one writer: a second process finds it taken and says by whom; the lock
// goes with its holder, however that ends.
TEST_F(StoreFaultTest, ADataDirectoryHasOneOwnerAtATime) {
    const std::string data = (dir / "data").string();
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        DataDirLock::Outcome outcome;
        std::string detail;
        auto lock = DataDirLock::Take(data, outcome, detail);
        const char ok = lock ? 'y' : 'n';
        if (write(ready[1], &ok, 1) != 1) _exit(1);
        char c;
        (void)!read(release[0], &c, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');

    DataDirLock::Outcome outcome = DataDirLock::Outcome::Taken;
    std::string detail;
    EXPECT_EQ(DataDirLock::Take(data, outcome, detail), nullptr);
    EXPECT_EQ(outcome, DataDirLock::Outcome::Busy);
    EXPECT_EQ(detail, "pid " + std::to_string(holder));

    kill(holder, SIGKILL); // it dies holding the lock
    int status = 0;
    waitpid(holder, &status, 0);
    auto mine = DataDirLock::Take(data, outcome, detail);
    EXPECT_NE(mine, nullptr);
    EXPECT_EQ(outcome, DataDirLock::Outcome::Taken);
    // Within one process too: a second take of a held directory is refused.
    EXPECT_EQ(DataDirLock::Take(data, outcome, detail), nullptr);
    EXPECT_EQ(outcome, DataDirLock::Outcome::Busy);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

} // namespace
} // namespace rb
