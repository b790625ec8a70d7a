/*
 * Checks what PrefsStore::Open does with a path it cannot simply use. A damaged or foreign file
 * must be kept, byte for byte, under a `.broken-` name while an empty store starts in its place. A
 * locked file or an unusable folder must instead give null and an error text. The helpers build
 * the bad files from raw bytes or through SQLite, and the tests then open the path and look at
 * what is left in the folder. The original bytes have to be read before Open, since Open moves the
 * file away.
 */
#include "engine/store/PrefsStore.h"

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

namespace fs = std::filesystem;

namespace zv {
namespace {

// Binary mode keeps the bytes as they are. A missing file reads as an empty string.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole file. The stream is flushed and closed on return, so an Open that follows
// sees all the bytes.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// The same seed gives the same bytes on each run, so a failure can be repeated; different seeds
// keep the files distinguishable.
std::string RandomBytes(size_t n, unsigned seed) {
    std::mt19937 rng(seed);
    std::string s(n, '\0');
    for (auto& c : s) c = char(rng() & 0xff);
    return s;
}

// Creates the file if it is missing and runs all statements in `sql`. A failed ASSERT returns only
// from this helper, so the caller has to look for the failure itself.
void Sql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Every file in `dir` whose name starts with `prefix`.
std::vector<fs::path> FilesStartingWith(const fs::path& dir, const std::string& prefix) {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind(prefix, 0) == 0) out.push_back(e.path());
    // Directory order is unspecified. Sorted, a database comes right before its own `-wal`,
    // because a name sorts ahead of a longer one that starts with it.
    std::sort(out.begin(), out.end());
    return out;
}

// A real store of ours with one page of it overwritten: the header is fine, the content not.
void DamagedPages(const std::string& path) {
    {
        // The store is closed at the end of this scope, before the file is read. The size check
        // below confirms that the rows did reach the main file.
        std::string error;
        auto store = PrefsStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        for (int i = 0; i < 400; ++i) store->SetString("Key" + std::to_string(i), std::string(100, 'a' + i % 26));
    }
    std::string bytes = ReadAll(path);
    ASSERT_GT(bytes.size(), 4096u * 3);
    // Overwrites bytes 8192 to 12287, the third page at 4096 bytes a page. The first page, with
    // the header, stays intact and so does the file's length.
    bytes.replace(4096 * 2, 4096, RandomBytes(4096, 7));
    WriteAll(path, bytes);
}

// The same, but with recent commits still in the WAL: closing the check must neither fold the
// WAL into the damaged file nor delete it.
void DamagedPagesWithWal(const std::string& path) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The checkpoint moves the 400 rows into the main file and empties the WAL. With automatic
    // checkpoints off, the late row written after it stays in the WAL alone.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;"
                           "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                           "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                           "INSERT INTO prefs SELECT 'Key' || i, 'string', printf('%0100d', i) FROM n;"
                           "PRAGMA wal_checkpoint(TRUNCATE);"
                           "INSERT INTO prefs VALUES('zz-late', 'int', 1);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Both files are copied while the connection is open, because closing the last connection
    // folds the WAL into the database and deletes it. The copies are written back after the close.
    std::string main = ReadAll(path), wal = ReadAll(path + "-wal");
    sqlite3_close(db);
    ASSERT_GT(wal.size(), 0u);
    // Overwrites the fifth page, bytes 16384 to 20479.
    main.replace(4096 * 4, 4096, RandomBytes(4096, 8));
    WriteAll(path, main);
    WriteAll(path + "-wal", wal);
    std::error_code ec;
    // This is only an index of the WAL that SQLite can rebuild, and one that does not match the
    // restored WAL must not be left beside it.
    fs::remove(path + "-shm", ec);
}

// Each case damages a fresh path in its own way and then goes through the same checks: one error
// logged, the original kept unchanged, and an empty store that works.
TEST(PrefsRecovery, ADamagedFileIsMovedAsideAndAnEmptyStoreStarts) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"random bytes", [](const std::string& p) { WriteAll(p, RandomBytes(8192, 42)); }},
        {"text file", [](const std::string& p) { WriteAll(p, "Coin=100\nHeart=5\n"); }},
        {"damaged pages", DamagedPages},
        {"damaged pages with a wal", DamagedPagesWithWal},
        {"other tables",
         [](const std::string& p) { Sql(p, "CREATE TABLE scores(level INTEGER, stars INTEGER)"); }},
        {"wrong prefs columns", [](const std::string& p) { Sql(p, "CREATE TABLE prefs(key TEXT, value)"); }},
        {"prefs plus another table",
         [](const std::string& p) {
             // The prefs table is right here; the extra table alone must be enough to treat the
             // file as not ours.
             Sql(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value);"
                    "CREATE TABLE extra(x)");
         }},
        {"random bytes with a wal",
         [](const std::string& p) {
             // Different seeds for the database and its WAL, so the copies cannot be mistaken for
             // each other.
             WriteAll(p, RandomBytes(4096, 5));
             WriteAll(p + "-wal", RandomBytes(1000, 6));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir.File("prefs.db");
        c.damage(path);
        // A failed ASSERT inside a damage helper ends only the helper. Without this line the test
        // would go on with a file that was never set up.
        if (::testing::Test::HasFatalFailure()) return;
        const std::string original = ReadAll(path);
        const bool hadWal = fs::exists(path + "-wal");
        const std::string originalWal = hadWal ? ReadAll(path + "-wal") : "";

        // Made after the damage step, which may open a store itself, so that the count below
        // covers only the Open under test.
        test::LogCapture log;
        std::string error;
        auto store = PrefsStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->Count(), 0u);
        EXPECT_EQ(log.Count(LogLevel::Error, {"damaged", "prefs.db.broken-"}), 1);

        auto moved = FilesStartingWith(dir.Path(), "prefs.db.broken-");
        ASSERT_EQ(moved.size(), hadWal ? 2u : 1u);
        // Compares every byte: looking into the file to find the damage must not have changed it.
        EXPECT_EQ(ReadAll(moved[0]), original);
        if (hadWal) {
            // The WAL gets the same new name plus `-wal`, the name under which SQLite looks for it
            // beside the kept database.
            EXPECT_EQ(moved[1].string(), moved[0].string() + "-wal");
            EXPECT_EQ(ReadAll(moved[1]), originalWal);
        }
        // The stamp is the local date and time: ".broken-YYYYMMDD-HHMMSS".
        std::string stamp = moved[0].filename().string().substr(std::string("prefs.db.broken-").size());
        // Eight digits, a dash and six digits make 15 characters, with the dash at index 8.
        EXPECT_EQ(stamp.size(), 15u) << stamp;
        EXPECT_EQ(stamp[8], '-') << stamp;

        // The fresh store is a working one.
        store->SetInt("Coin", 9);
        // Closes the store, so the value read next has to come from the new file.
        store.reset();
        store = PrefsStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_EQ(store->GetInt("Coin", 0), 9);
    }
}

// Two breakages within one second must not overwrite the first kept copy.
TEST(PrefsRecovery, ASecondBrokenFileGetsItsOwnName) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    std::vector<std::string> originals;
    for (unsigned seed : {1u, 2u, 3u}) {
        originals.push_back(RandomBytes(3000, seed));
        WriteAll(path, originals.back());
        std::string error;
        // The store is a temporary that closes at the end of the statement, so its files can be
        // removed right after.
        ASSERT_TRUE(PrefsStore::Open(path, &error)) << error;
        fs::remove(path);
        // A WAL left over from this round would be taken for part of the next round's file.
        fs::remove(path + "-wal");
        fs::remove(path + "-shm");
    }
    auto moved = FilesStartingWith(dir.Path(), "prefs.db.broken-");
    ASSERT_EQ(moved.size(), 3u);
    std::vector<std::string> kept;
    for (auto& m : moved) kept.push_back(ReadAll(m));
    // Both lists are sorted because the order of the kept names need not be the order in which the
    // files were written.
    std::sort(kept.begin(), kept.end());
    std::sort(originals.begin(), originals.end());
    EXPECT_EQ(kept, originals);
}

// A WAL left without its database would be replayed into the fresh store if it stayed.
TEST(PrefsRecovery, AnOrphanWalIsMovedAside) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    // Only the WAL is written; there is no prefs.db beside it.
    WriteAll(path + "-wal", RandomBytes(2000, 9));
    std::string error;
    auto store = PrefsStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->Count(), 0u);
    auto moved = FilesStartingWith(dir.Path(), "prefs.db.broken-");
    // Just the WAL was moved: with no database there is no second file to keep.
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].string().substr(moved[0].string().size() - 4), "-wal");
}

TEST(PrefsRecovery, AFolderThatCannotBeWrittenFailsWithAClearError) {
    test::TempDir dir;
    WriteAll(dir.File("plain-file"), "not a folder");
    struct Case {
        const char* name;
        std::string path;
        bool needsNonRoot;
        std::string expected;
    };
    const fs::path locked = dir.Path() / "locked";
    // Mode 0500 lets the owner list and enter the folder but not create files in it; 0700 at the
    // end gives that right back.
    fs::create_directories(locked);
    ::chmod(locked.c_str(), 0500);
    const Case cases[] = {
        {"folder is a file", dir.File("plain-file") + "/prefs.db", false, "plain-file"},
        {"folder below a file", dir.File("plain-file") + "/a/b/prefs.db", false, "plain-file"},
        // Root writes anywhere, so permissions can only be tested as another user.
        {"read-only folder", (locked / "prefs.db").string(), true, "cannot be written"},
        {"empty path", "", false, "empty"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && ::geteuid() == 0) continue;
        std::string error;
        // Open must return null here, not an empty store that would lose its values unnoticed.
        EXPECT_EQ(PrefsStore::Open(c.path, &error), nullptr);
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
    ::chmod(locked.c_str(), 0700);
}

// A file locked by another process is busy, not damaged: it must be left where it is.
TEST(PrefsRecovery, AFileInUseIsNotMovedAside) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    // The table is exactly the one the store expects, so the lock is the only thing in Open's way.
    Sql(path, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value)");
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &holder), SQLITE_OK);
    // Takes the lock at once. The file is in SQLite's default rollback-journal mode, where an
    // exclusive lock keeps readers out too, and it works between two connections of one process as
    // well.
    ASSERT_EQ(sqlite3_exec(holder, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    std::string error;
    EXPECT_EQ(PrefsStore::Open(path, &error), nullptr);
    EXPECT_NE(error.find("in use"), std::string::npos) << error;
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "prefs.db.broken-").empty());

    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    // With the lock gone the same file opens, so the failed attempt did it no harm.
    auto store = PrefsStore::Open(path, &error);
    EXPECT_TRUE(store) << error;
}

} // namespace
} // namespace zv
