/*
 * Drives the static PrefStore over two backends: one in memory, whose rows, write count and
 * failures a test can inspect or inject, and one on a SQLite file in a temporary directory. The
 * typical path is to set values, commit or close, then compare what PrefStore reads back, what the
 * backend holds and which error lines were logged. Because the store is shared by the whole
 * process, both fixtures close it after each test, and a restart is played by closing it and
 * opening a new backend on the same data. The SQLite tests also build files by hand, with raw SQL
 * or plain bytes, before the store opens them. An ErrorLines object has to exist before the step
 * whose log lines it is meant to count.
 */
#include "platform/store/PrefStore.h"

#include "platform/store/MemoryPrefBackend.h"
#include "platform/store/SqlitePrefBackend.h"
#include "platform/store/StoreTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <functional>

namespace rb {
namespace {

using test::ErrorLines;
using test::ReadBytes;
using test::TempDir;
using test::WriteBytes;
namespace fs = std::filesystem;

// ---------------------------------------------------------------------------------------------
// PrefStore over the in-memory backend: the caching, dirty tracking and retry rules.

class PrefStoreMemoryTest : public ::testing::Test {
protected:
    // PrefStore takes ownership of the backend, so the fixture keeps its own reference to `data`
    // to read rows and inject failures while the store is open.
    void SetUp() override {
        Debug::SetEcho(false);
        PrefStore::Open(std::make_unique<MemoryPrefBackend>(data));
    }
    void TearDown() override { PrefStore::Close(); }

    // Outlives any one backend: a test can close the store and open a second MemoryPrefBackend on
    // the same rows, which stands in for a restart.
    std::shared_ptr<MemoryPrefData> data = std::make_shared<MemoryPrefData>();
};

TEST_F(PrefStoreMemoryTest, AbsentKeyReadsZeroUntilSet) {
    EXPECT_FALSE(PrefStore::HasKey("coins"));
    // An absent key and a stored 0 read the same, so only HasKey can tell them apart.
    EXPECT_EQ(PrefStore::GetInt("coins"), 0);
    // Writing 0 makes the key present: presence flags rely on that.
    PrefStore::SetInt("coins", 0);
    EXPECT_TRUE(PrefStore::HasKey("coins"));
    EXPECT_EQ(PrefStore::GetInt("coins"), 0);
}

TEST_F(PrefStoreMemoryTest, KeysAreCaseSensitive) {
    PrefStore::SetInt("coins", 5);
    EXPECT_FALSE(PrefStore::HasKey("Coins"));
    PrefStore::SetInt("COINS", 7);
    EXPECT_EQ(PrefStore::GetInt("coins"), 5);
    EXPECT_EQ(PrefStore::GetInt("COINS"), 7);
    // Two entries, not three: asking HasKey for "Coins" must not insert that key.
    EXPECT_EQ(PrefStore::All().size(), 2u);
}

TEST_F(PrefStoreMemoryTest, ReadsSeeTheLatestSetBeforeAnyCommit) {
    PrefStore::SetInt("level", 3);
    PrefStore::SetInt("level", 4);
    EXPECT_EQ(PrefStore::GetInt("level"), 4);
    // Sets stop at the cache; the backend sees nothing until Commit or Close.
    EXPECT_TRUE(data->rows.empty());
}

TEST_F(PrefStoreMemoryTest, CommitWritesOnlyWhenSomethingWasSet) {
    PrefStore::Commit();
    EXPECT_EQ(data->writes, 0) << "a frame that set nothing writes nothing";

    PrefStore::SetInt("coins", 100);
    PrefStore::Commit();
    EXPECT_EQ(data->writes, 1);
    PrefStore::Commit();
    EXPECT_EQ(data->writes, 1) << "already committed";

    // 100 is what the store already holds, so the key does not become pending and the write count
    // stays at 1.
    PrefStore::SetInt("coins", 100);
    PrefStore::Commit();
    EXPECT_EQ(data->writes, 1) << "setting the stored value again changes nothing";

    // Changed and changed back within one frame: still written, the backend must not keep 101.
    PrefStore::SetInt("coins", 101);
    // The set to 101 has already made the key pending, and going back to 100 does not cancel that.
    // The count therefore rises from 1 to 2 although the row ends with the value it had.
    PrefStore::SetInt("coins", 100);
    PrefStore::Commit();
    EXPECT_EQ(data->writes, 2);
    EXPECT_EQ(data->rows.at("coins"), 100);
}

TEST_F(PrefStoreMemoryTest, AFramesSetsGoOutInOneBatchWithLastValues) {
    PrefStore::SetInt("coins", 150);
    PrefStore::SetInt("level", 1);
    // Replaces the pending 150 but keeps the key's place in the batch. Four sets thus leave three
    // pending entries, ordered by when each key was first set: coins, level, UnlockedLevel.
    PrefStore::SetInt("coins", 250);
    PrefStore::SetInt("UnlockedLevel", 2);
    EXPECT_EQ(PrefStore::PendingCount(), 3u);
    PrefStore::Commit();
    EXPECT_EQ(data->writes, 1);
    using Batch = std::vector<std::pair<std::string, int32_t>>;
    EXPECT_EQ(data->lastBatch, (Batch{{"coins", 250}, {"level", 1}, {"UnlockedLevel", 2}}));
    EXPECT_EQ(PrefStore::PendingCount(), 0u);
}

TEST_F(PrefStoreMemoryTest, FailedCommitKeepsWritesPendingAndRetries) {
    PrefStore::SetInt("coins", 1);
    PrefStore::Commit();
    // The next two batches are refused and the third is accepted, which matches the two commits
    // below and the one after "sound" is set.
    data->failNextWrites = 2;
    ErrorLines errors;

    PrefStore::SetInt("coins", 2);
    PrefStore::SetInt("level", 5);
    PrefStore::Commit();
    PrefStore::Commit();
    EXPECT_EQ(errors.Count(), 1u) << "a run of failures is logged once, not every frame";
    // The refused batch changed no row: coins keeps its committed 1 and level does not appear at
    // all.
    EXPECT_EQ(data->rows.at("coins"), 1);
    EXPECT_EQ(data->rows.count("level"), 0u);
    EXPECT_EQ(PrefStore::GetInt("coins"), 2) << "reads still see pending values";
    EXPECT_EQ(PrefStore::PendingCount(), 2u);

    PrefStore::SetInt("sound", 1); // joins the retried batch
    PrefStore::Commit();
    EXPECT_EQ(data->rows, (std::map<std::string, int32_t>{{"coins", 2}, {"level", 5}, {"sound", 1}}));
    EXPECT_EQ(PrefStore::PendingCount(), 0u);
    EXPECT_EQ(errors.Count(), 1u);
    // The recovery line is logged but is not an error, which is why the error count above stays at
    // 1. Its "2" counts the refused commits, not the values that were waiting.
    EXPECT_EQ(Debug::Lines().back().text, "store: saved to memory again after 2 failed attempts");

    // The successful commit ended the first run of failures, so a single new refusal must be
    // logged and takes the error count from 1 to 2.
    data->failNextWrites = 1;
    PrefStore::SetInt("coins", 3);
    PrefStore::Commit();
    EXPECT_EQ(errors.Count(), 2u) << "a new run of failures is logged again";
}

TEST_F(PrefStoreMemoryTest, CloseCommitsAndReopenLoads) {
    PrefStore::SetInt("coins", 350);
    PrefStore::SetInt("Avatar", 2);
    // No Commit comes first, so the rows checked below can only have been written by Close itself.
    PrefStore::Close();
    EXPECT_FALSE(PrefStore::IsOpen());
    EXPECT_EQ(data->rows.at("coins"), 350);

    PrefStore::Open(std::make_unique<MemoryPrefBackend>(data));
    EXPECT_TRUE(PrefStore::IsOpen());
    EXPECT_EQ(PrefStore::GetInt("coins"), 350);
    EXPECT_EQ(PrefStore::GetInt("Avatar"), 2);
    EXPECT_EQ(PrefStore::PendingCount(), 0u) << "loaded values are not rewritten";
}

TEST_F(PrefStoreMemoryTest, CloseLogsValuesItCouldNotSave) {
    // Far more refusals than one close should use up, so that a retry inside Close cannot save the
    // value after all.
    data->failNextWrites = 100;
    PrefStore::SetInt("coins", 9);
    ErrorLines errors;
    PrefStore::Close();
    // Fatal on a mismatch because the next line indexes the second text. One key is pending, hence
    // "1 values" in it.
    ASSERT_EQ(errors.Count(), 2u);
    EXPECT_EQ(errors.Texts()[1], "store: closing memory with 1 values unsaved; they are lost");
}

TEST_F(PrefStoreMemoryTest, WorksAsAnEmptyMemoryStoreWhenNotOpen) {
    PrefStore::SetInt("coins", 9);
    // This close also commits coins = 9 to `data`, which is where the value read after the later
    // Open comes from.
    PrefStore::Close();
    EXPECT_FALSE(PrefStore::IsOpen());
    EXPECT_FALSE(PrefStore::HasKey("coins")) << "Close drops the cache";

    PrefStore::SetInt("level", 4);
    // Goes to the implicit store and not to the backend closed above, so `data` never receives
    // "level".
    PrefStore::Commit();
    EXPECT_EQ(PrefStore::GetInt("level"), 4);
    EXPECT_FALSE(PrefStore::IsOpen()) << "the implicit store does not count as open";

    // The next Open starts from what its backend holds; the scratch value is not carried over.
    PrefStore::Open(std::make_unique<MemoryPrefBackend>(data));
    EXPECT_FALSE(PrefStore::HasKey("level"));
    EXPECT_EQ(PrefStore::GetInt("coins"), 9);
    EXPECT_EQ(data->rows.count("level"), 0u);
}

TEST_F(PrefStoreMemoryTest, NullBackendOpensAMemoryStore) {
    // SetUp has already opened a store, so this also covers Open replacing an open one: the old
    // backend is let go and a new memory store takes its place.
    PrefStore::Open(nullptr);
    EXPECT_TRUE(PrefStore::IsOpen());
    PrefStore::SetInt("coins", 1);
    PrefStore::Commit();
    EXPECT_EQ(PrefStore::PendingCount(), 0u);
    EXPECT_TRUE(data->rows.empty()) << "the test's backend was closed, not reused";
}

TEST_F(PrefStoreMemoryTest, AllIsSortedByKey) {
    // Mixed case on purpose: the order is by character code, so capitals come before small letters
    // ("FT" before "clevel"), and "clevel" precedes "coins" because 'l' is less than 'o'.
    for (const char* key : {"level", "Avatar", "coins", "FT", "clevel"})
        PrefStore::SetInt(key, 1);
    std::vector<std::string> order;
    for (const auto& [key, value] : PrefStore::All())
        order.push_back(key);
    EXPECT_EQ(order, (std::vector<std::string>{"Avatar", "FT", "clevel", "coins", "level"}));
}

// ---------------------------------------------------------------------------------------------
// The SQLite file backend.

// Runs SQL on a file through a separate connection, the way a hand edit or another process would.
void Sql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    // ASSERT macros need a function returning void and leave only that function, so a caller that
    // must stop as well has to check HasFatalFailure itself.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // `error` stays null when the SQL succeeds, and sqlite3_free does nothing with a null pointer.
    sqlite3_free(error);
    sqlite3_close(db);
}

// Unlike the memory fixture, this one opens nothing in SetUp: many tests must first put a file in
// place or change `file`, and then call OpenFile.
class PrefStoreSqliteTest : public ::testing::Test {
protected:
    void SetUp() override {
        Debug::SetEcho(false);
        PrefStore::Close();
    }
    void TearDown() override { PrefStore::Close(); }

    // Opens the store at `file` the way the app does; false when it fell back to memory.
    bool OpenFile() {
        auto backend = SqlitePrefBackend::Open(file);
        // Has to be read before the move below, which leaves `backend` null. A null backend still
        // opens PrefStore, as a memory store, so this result is the only sign of the fallback.
        const bool ok = backend != nullptr;
        PrefStore::Open(std::move(backend));
        return ok;
    }
    void Reopen() {
        // Close commits what is pending and drops the cache, so values read after a Reopen come
        // from the file. Tests rely on this and often skip the Commit.
        PrefStore::Close();
        ASSERT_TRUE(OpenFile());
    }
    // Files moved aside in the store's directory.
    std::vector<std::string> Backups() const {
        std::vector<std::string> names;
        // Looks in the directory of the current `file`, which must exist or the iterator throws.
        // The match is on part of the name, so a WAL moved along with its database is listed too.
        for (const auto& entry : fs::directory_iterator(file.parent_path()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos)
                names.push_back(entry.path().filename().string());
        return names;
    }

    // Must stay declared before `file`, whose initializer uses it.
    TempDir dir;
    // The "data" directory does not exist yet. Tests may assign another path, and OpenFile, Reopen
    // and Backups then follow it.
    fs::path file = dir / "data" / "prefs.db";
};

TEST_F(PrefStoreSqliteTest, CreatesTheDataDirectoryAndAFreshStore) {
    // Two directory levels are missing, so creating just the last one would not be enough.
    file = dir / "deep" / "er" / "prefs.db";
    ErrorLines errors;
    ASSERT_TRUE(OpenFile());
    EXPECT_TRUE(fs::exists(file));
    EXPECT_TRUE(PrefStore::All().empty());
    EXPECT_EQ(errors.Count(), 0u);
    Reopen();
    EXPECT_EQ(errors.Count(), 0u) << "a store we made ourselves is sound";
}

TEST_F(PrefStoreSqliteTest, ValuesSurviveCloseAndReopen) {
    // Keys that would break string-built SQL, and keys differing only in case: the file must
    // keep them apart exactly as the cache does.
    const std::map<std::string, int32_t> values = {
        {"coins", 100},     {"Coins", 7},      {"COINS", INT32_MIN},
        {"max", INT32_MAX}, {"zero", 0},       {"minus", -1},
        {"it's", 3},        {"say \"hi\"", 4}, {"'; DROP TABLE prefs; --", 5},
        {"ключ", 6},        {"", 8},
    };
    ASSERT_TRUE(OpenFile());
    for (const auto& [key, value] : values)
        PrefStore::SetInt(key, value);
    PrefStore::Commit();
    Reopen();
    EXPECT_EQ(PrefStore::All(), values);
    EXPECT_EQ(PrefStore::GetInt("coins"), 100);
    EXPECT_EQ(PrefStore::GetInt("COINS"), INT32_MIN);
    EXPECT_EQ(PrefStore::GetInt("max"), INT32_MAX);

    // Left uncommitted: the close inside Reopen writes it. The row count must stay at the 11
    // entries of `values`.
    PrefStore::SetInt("coins", 150); // an update, not a second row
    Reopen();
    EXPECT_EQ(PrefStore::GetInt("coins"), 150);
    EXPECT_EQ(PrefStore::All().size(), values.size());
}

TEST_F(PrefStoreSqliteTest, UncommittedValuesAreNotInTheFile) {
    ASSERT_TRUE(OpenFile());
    PrefStore::SetInt("coins", 1);
    PrefStore::Commit();
    // Stays in the cache only, so the second connection below must still load 1.
    PrefStore::SetInt("coins", 2);
    // A second connection sees the file as a killed process would leave it.
    auto other = SqlitePrefBackend::Open(file);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->LoadAll(), (std::map<std::string, int32_t>{{"coins", 1}}));
}

TEST_F(PrefStoreSqliteTest, FailedCommitKeepsWritesPendingUntilTheFileIsFree) {
    ASSERT_TRUE(OpenFile());
    PrefStore::SetInt("coins", 1);
    PrefStore::Commit();

    // Another process holds the write lock past the busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // IMMEDIATE takes the write lock at once. A plain BEGIN would take no lock until its first
    // statement, and the commit below would succeed.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    ErrorLines errors;
    PrefStore::SetInt("coins", 2);
    PrefStore::SetInt("level", 3);
    PrefStore::Commit();
    EXPECT_EQ(errors.Count(), 1u);
    EXPECT_EQ(PrefStore::PendingCount(), 2u);
    EXPECT_EQ(PrefStore::GetInt("coins"), 2);

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // Nothing is set again: the two entries kept from the refused commit go out now, and the
    // Reopen shows that they reached the file and not just the cache.
    PrefStore::Commit();
    EXPECT_EQ(PrefStore::PendingCount(), 0u);
    Reopen();
    EXPECT_EQ(PrefStore::GetInt("coins"), 2);
    EXPECT_EQ(PrefStore::GetInt("level"), 3);
}

TEST_F(PrefStoreSqliteTest, RowsOutsideInt32AreSkippedAndTheRestIsUsed) {
    fs::create_directories(file.parent_path());
    // Of the eight rows, three fit: 7 and the two exact int32 limits. The other five are one past
    // each limit, a text, a fraction and a blob key. SQLite stores 'abc' and 1.5 in an INTEGER
    // column as they are, so such rows can really occur.
    Sql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL);"
              "INSERT INTO prefs VALUES ('good', 7), ('min', -2147483648), ('max', 2147483647),"
              " ('big', 2147483648), ('small', -2147483649), ('word', 'abc'), ('half', 1.5),"
              " (x'00ff', 1);");
    ErrorLines errors;
    ASSERT_TRUE(OpenFile());
    EXPECT_EQ(PrefStore::All(),
              (std::map<std::string, int32_t>{{"good", 7}, {"max", INT32_MAX}, {"min", INT32_MIN}}));
    const auto texts = errors.Texts();
    ASSERT_EQ(texts.size(), 5u);
    // "big" comes first among the bad rows both by insertion and by key, so this check does not
    // depend on the order in which rows are read.
    EXPECT_NE(texts[0].find("\"big\" holds 2147483648, not a 32-bit integer"), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find(file.string()), std::string::npos);
    EXPECT_TRUE(Backups().empty()) << "a bad row is not damage: nothing is moved";

    // Writing the key again replaces the bad row.
    PrefStore::SetInt("big", 1);
    ErrorLines later;
    Reopen();
    EXPECT_EQ(PrefStore::GetInt("big"), 1);
    // Five bad rows less the one just replaced. Loading leaves the other four in the file, so they
    // are reported again on each open.
    EXPECT_EQ(later.Count(), 4u);
}

// A damaged or foreign file is moved aside and replaced; an empty one is just a fresh start.
TEST_F(PrefStoreSqliteTest, DamagedFilesAreMovedAsideAndAFreshStoreStarts) {
    // A real store of several pages, as the game leaves it after a clean exit.
    auto realStore = [](const fs::path& f) {
        // The backend lives only inside this lambda, so its connection is closed before a case
        // cuts or overwrites the file.
        auto backend = SqlitePrefBackend::Open(f);
        ASSERT_NE(backend, nullptr);
        std::vector<std::string> keys;
        std::vector<PrefEntry> batch;
        // 400 keys of 44 to 46 characters come to about 18 KB, more than four pages of 4096 bytes,
        // so the cases below have whole pages to lose.
        for (int i = 0; i < 400; ++i)
            keys.push_back("a fairly long key so the table spans pages " + std::to_string(i));
        for (int i = 0; i < 400; ++i)
            batch.push_back({keys[static_cast<std::size_t>(i)], i});
        ASSERT_TRUE(backend->WriteBatch(batch));
    };
    auto truncate = [](const fs::path& f, std::uintmax_t size) { fs::resize_file(f, size); };

    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        // True expects a backup and exactly one error line; false expects neither. Either way the
        // store must come up empty and usable.
        bool damaged;
    };
    const Case cases[] = {
        {"garbage bytes", [](const fs::path& f) { WriteBytes(f, std::string(5000, '\x5a') + "junk"); }, true},
        {"a text file", [](const fs::path& f) { WriteBytes(f, "coins=100\nlevel=3\n"); }, true},
        {"a real store cut in half",
         [&](const fs::path& f) {
             realStore(f);
             truncate(f, fs::file_size(f) / 2);
         },
         true},
        {"a real store cut inside its header",
         [&](const fs::path& f) {
             realStore(f);
             // A SQLite file header is 100 bytes long, so 60 leaves a correct beginning and
             // nothing complete after it.
             truncate(f, 60);
         },
         true},
        {"a real store with a page overwritten",
         [&](const fs::path& f) {
             realStore(f);
             std::string bytes = ReadBytes(f);
             // Overwrites bytes 4104 to 8191, the second 4096-byte page except for its first 8
             // bytes. The first page, with the file header and the schema, stays intact, so the
             // file still looks like a database and the damage shows only further in.
             std::fill(bytes.begin() + 4096 + 8, bytes.begin() + 2 * 4096, '\xff');
             WriteBytes(f, bytes);
         },
         true},
        {"a database without a prefs table",
         [](const fs::path& f) { Sql(f, "CREATE TABLE scores (x INTEGER)"); }, true},
        {"a prefs table with other columns",
         [](const fs::path& f) { Sql(f, "CREATE TABLE prefs (name TEXT PRIMARY KEY, amount INTEGER)"); },
         true},
        {"a prefs table without a primary key",
         [](const fs::path& f) { Sql(f, "CREATE TABLE prefs (key TEXT, value INTEGER)"); }, true},
        {"a garbage file with a WAL beside it",
         [](const fs::path& f) {
             WriteBytes(f, std::string(4096, '\x01'));
             // SQLite finds a WAL by its name beside the database. Left behind, this one would sit
             // next to the fresh store that takes over the name.
             WriteBytes(fs::path(f.native() + "-wal"), std::string(100, '\x02'));
         },
         true},
        // A kill during the very first open leaves these; nothing was lost, nothing to report.
        {"an empty file", [](const fs::path& f) { WriteBytes(f, ""); }, false},
        {"a database with no tables",
         [](const fs::path& f) { Sql(f, "PRAGMA journal_mode=WAL; CREATE TABLE t (x); DROP TABLE t;"); },
         false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefStore::Close();
        TempDir caseDir;
        // Assigned to the fixture's member, not a local, so that Reopen and Backups below work on
        // this case's file.
        file = caseDir / "prefs.db";
        c.make(file);
        // A failed ASSERT inside `make` leaves only the lambda or helper it is in, so the test has
        // to stop here itself.
        if (HasFatalFailure()) return;
        // Read before the open, which may move the file away and put a new one under its name.
        const std::string before = ReadBytes(file);
        const fs::path wal = file.native() + "-wal";
        const bool hadWal = fs::exists(wal);
        const std::string walBefore = hadWal ? ReadBytes(wal) : "";

        ErrorLines errors;
        // Opened directly and not through OpenFile, because Backup() must be asked before the
        // backend is handed to PrefStore.
        auto backend = SqlitePrefBackend::Open(file);
        ASSERT_NE(backend, nullptr);
        const fs::path backup = backend->Backup();
        PrefStore::Open(std::move(backend));
        EXPECT_TRUE(PrefStore::All().empty());

        if (c.damaged) {
            ASSERT_FALSE(backup.empty());
            EXPECT_EQ(backup.parent_path(), file.parent_path());
            // rfind with position 0 can match only at the start, so this is a prefix test;
            // whatever follows the prefix is left open.
            EXPECT_EQ(backup.filename().string().rfind("prefs.db.corrupt-", 0), 0u) << backup;
            EXPECT_EQ(ReadBytes(backup), before) << "the backup holds the old bytes";
            if (hadWal) {
                EXPECT_EQ(ReadBytes(backup.native() + "-wal"), walBefore) << "its WAL went with it";
            }
            const auto texts = errors.Texts();
            ASSERT_EQ(texts.size(), 1u);
            EXPECT_NE(texts[0].find(file.string()), std::string::npos) << texts[0];
            EXPECT_NE(texts[0].find(backup.string()), std::string::npos) << texts[0];
        } else {
            EXPECT_TRUE(backup.empty());
            EXPECT_EQ(errors.Count(), 0u);
            EXPECT_TRUE(Backups().empty()) << "nothing moved aside";
        }

        // The fresh store works and is sound on the next start.
        PrefStore::SetInt("coins", 100);
        ErrorLines afterwards;
        Reopen();
        EXPECT_EQ(PrefStore::All(), (std::map<std::string, int32_t>{{"coins", 100}}));
        EXPECT_EQ(afterwards.Count(), 0u);
        // Closed while caseDir still exists; otherwise the store would be open on a file whose
        // directory object is already gone.
        PrefStore::Close();
    }
}

// Both obstacles make the backend come back null, with one error line. The store then runs in
// memory: it counts as open, and commits empty the pending list although no file is written.
TEST_F(PrefStoreSqliteTest, AnUnopenablePathIsLeftAloneAndTheGamePlaysInMemory) {
    struct Case {
        const char* name;
        fs::path file;
        std::function<void()> make;
    };
    const Case cases[] = {
        // A directory where the file should be: not damage, so nothing may be moved.
        {"directory in the way", dir / "d1" / "prefs.db",
         [&] { fs::create_directories(dir / "d1" / "prefs.db"); }},
        // The data directory cannot be made because a file holds its name.
        {"file in place of the data directory", dir / "blocker" / "prefs.db",
         [&] { WriteBytes(dir / "blocker", "x"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        file = c.file;
        ErrorLines errors;
        EXPECT_FALSE(OpenFile());
        EXPECT_EQ(errors.Count(), 1u);
        EXPECT_TRUE(PrefStore::IsOpen());
        PrefStore::SetInt("coins", 5);
        PrefStore::Commit();
        EXPECT_EQ(PrefStore::GetInt("coins"), 5);
        EXPECT_EQ(PrefStore::PendingCount(), 0u);
        PrefStore::Close();
    }
    // Checked after both cases have set, committed and closed: neither obstacle was moved,
    // replaced or written to.
    EXPECT_TRUE(fs::is_directory(dir / "d1" / "prefs.db"));
    EXPECT_EQ(ReadBytes(dir / "blocker"), "x");
}

} // namespace
} // namespace rb
