/*
 * Checks how PrefsStore groups writes into commits and what happens when a commit fails. A Batch
 * holds writes back until the outermost scope closes, while reads through the same store already
 * see them. What reached the file is judged from outside, by a second SQLite connection or by
 * reopening the store, and the number of commits by the store's own counters. The last test makes
 * the disk look full in a child process, then gives the space back and follows the values from
 * memory to the file.
 */
#include "engine/store/PrefsStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

namespace zv {
namespace {

// Rows on disk as another reader sees them.
int RowsOnDisk(const std::string& path) {
    sqlite3* db = nullptr;
    // Stays -1 when the file cannot be opened or has no prefs table, so a failure cannot pass for
    // an empty table.
    int rows = -1;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM prefs", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int(st, 0);
        // Must come before the close, since sqlite3_close refuses while a statement is still open.
        // Finalizing a null statement does nothing, so a failed prepare needs no branch.
        sqlite3_finalize(st);
    }
    // Runs after a failed open too, because SQLite usually hands out a handle even then and it has
    // to be released.
    sqlite3_close(db);
    return rows;
}

TEST(PrefsBatch, WritesOfABatchReachTheDiskTogetherWhenTheOutermostScopeCloses) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    std::string error;
    auto store = PrefsStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    {
        // The braces around the batch matter: its end of scope is what commits, so the checks
        // after them see the stored state.
        PrefsStore::Batch outer(*store);
        store->SetInt("Star1", 3);
        {
            PrefsStore::Batch inner(*store);
            store->SetString("Stats1", "31");
            store->DeleteKey("Nothing");
        }
        EXPECT_EQ(RowsOnDisk(path), 0) << "an inner scope does not commit";
        store->SetInt("Unlocked", 2);
        EXPECT_EQ(store->GetInt("Star1"), 3) << "reads inside see the new values";
        EXPECT_TRUE(store->InBatch());
        EXPECT_EQ(RowsOnDisk(path), 0);
    }
    EXPECT_FALSE(store->InBatch());
    // Star1, Stats1 and Unlocked make three rows; deleting a key that was not there adds none.
    EXPECT_EQ(RowsOnDisk(path), 3);
    {
        // A batch may mix deletes and overwrites. Stats1 is not touched here and must still be
        // there after reopening.
        PrefsStore::Batch b(*store);
        store->DeleteKey("Star1");
        store->SetInt("Unlocked", 3);
    }
    // Closes the store first, so the values below come from the file and not from memory.
    store.reset();
    store = PrefsStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_FALSE(store->HasKey("Star1"));
    EXPECT_EQ(store->GetInt("Unlocked"), 3);
    EXPECT_EQ(store->GetString("Stats1"), "31");
    EXPECT_EQ(store->FailedCommits(), 0);
}

// Each commit is a sync of the file: a plain write is one, a batch is one however many writes it
// holds, and a batch that changed nothing costs none.
TEST(PrefsBatch, CommitsCountOnePerWriteOutsideABatchAndOnePerOutermostBatch) {
    test::TempDir dir;
    std::string error;
    auto file = PrefsStore::Open(dir.File("prefs.db"), &error);
    ASSERT_TRUE(file) << error;
    auto memory = PrefsStore::OpenInMemory();
    // The in-memory store must count commits the same way as the one on disk.
    for (PrefsStore* store : {file.get(), memory.get()}) {
        SCOPED_TRACE(store->Path());
        // A baseline, so the checks do not depend on how many commits opening the store made.
        int before = store->Commits();
        store->SetInt("Coin", 10);
        EXPECT_EQ(store->Commits(), before + 1);
        {
            PrefsStore::Batch win(*store);
            store->SetInt("Star3_Mode0", 3);
            store->SetString("Stats_3_Mode0", "31");
            {
                PrefsStore::Batch coins(*store);
                store->SetInt("Coin", 40);
            }
            store->DeleteKey("LastDieTime");
            EXPECT_EQ(store->Commits(), before + 1) << "nothing commits inside the batch";
        }
        // Four changes in two nested scopes add a single commit: `before + 1` from the plain
        // write, `before + 2` now.
        EXPECT_EQ(store->Commits(), before + 2);
        { PrefsStore::Batch nothing(*store); }
        EXPECT_EQ(store->Commits(), before + 2);
    }
}

// A full disk, made with a file-size limit in a child process: writes fail, values stay in memory,
// the failure is counted and told once per commit; with space again the next write stores all of it.
TEST(PrefsBatch, AFullDiskKeepsValuesInMemoryAndTheNextWriteWithSpaceStoresEverything) {
    test::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        // This store is closed before the fork, because a SQLite connection must not be carried
        // into a child process.
        std::string error;
        auto store = PrefsStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        store->SetInt("Before", 1);
    }
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN); // a write past the limit fails with EFBIG instead of killing us
        std::string error;
        auto store = PrefsStore::Open(path, &error);
        // Failed expectations in the child would not reach the parent's test result, so each step
        // has an exit code of its own that the parent prints.
        if (!store) _exit(10);
        int told = 0;
        store->SetWriteFailedHook([&told](const std::string&) { ++told; });
        // Only the soft limit is lowered. The hard limit stays unlimited, so the child can raise
        // the soft one again later without special rights. At 8192 bytes a file cannot take even
        // one of the 65536-byte values below.
        rlimit full{8192, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &full) != 0) _exit(11);
        const std::string big(64 * 1024, 'x');
        bool anyFailed = false;
        // `|=` does not short-circuit, so all four writes are made even after the first has
        // failed.
        for (int i = 0; i < 4; ++i) anyFailed |= !store->SetString("Big" + std::to_string(i), big);
        if (!anyFailed) _exit(12);
        if (store->GetString("Big3") != big) _exit(13); // kept for the run
        if (!store->HasUnsavedChanges()) _exit(14);
        // The hook must have been called once for each failed commit. The test for zero keeps two
        // counters that never moved from passing as equal.
        if (store->FailedCommits() != told || told == 0) _exit(15);
        const int failedBefore = store->FailedCommits();
        {
            PrefsStore::Batch b(*store);
            store->SetInt("InBatch", 7);
        }
        if (store->FailedCommits() != failedBefore + 1) _exit(19); // the batch's one commit failed once
        rlimit room{RLIM_INFINITY, RLIM_INFINITY};
        if (::setrlimit(RLIMIT_FSIZE, &room) != 0) _exit(16);
        // A single small write outside a batch must now also carry the Big values and InBatch,
        // which so far are only sure to be in memory.
        if (!store->SetInt("After", 2)) _exit(17);
        if (store->HasUnsavedChanges()) _exit(18);
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Tells a child that ended by itself from one killed by a signal, for which the exit code
    // would mean nothing.
    ASSERT_TRUE(WIFEXITED(status)) << status;
    ASSERT_EQ(WEXITSTATUS(status), 0) << "the child's step that failed";

    std::string error;
    auto store = PrefsStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    // The parent opens the file afresh, so these values can only have come from disk.
    EXPECT_EQ(store->GetInt("Before"), 1);
    EXPECT_EQ(store->GetInt("After"), 2);
    EXPECT_EQ(store->GetInt("InBatch"), 7);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(store->GetString("Big" + std::to_string(i)).size(), 64u * 1024) << i;
}

} // namespace
} // namespace zv
