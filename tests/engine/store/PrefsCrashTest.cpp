#include "engine/store/PrefsStore.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <random>

namespace zv {
namespace {

constexpr int kWrites = 10'000;

std::string KeyOf(int i) { return "Key" + std::to_string(i); }

// Writes cycle through the three kinds so each is exercised under the kill.
void WriteOne(PrefsStore& store, int i) {
    switch (i % 3) {
    case 0: store.SetInt(KeyOf(i), i * 7); break;
    case 1: store.SetFloat(KeyOf(i), float(i) * 0.25f); break;
    default: store.SetString(KeyOf(i), "value " + std::to_string(i)); break;
    }
}

bool HoldsWrite(const PrefsStore& store, int i) {
    switch (i % 3) {
    case 0: return store.GetInt(KeyOf(i), -1) == i * 7;
    case 1: return store.GetFloat(KeyOf(i), -1) == float(i) * 0.25f;
    default: return store.GetString(KeyOf(i), "") == "value " + std::to_string(i);
    }
}

// The child reports each index only after its write returned; reports still in the pipe when it
// dies are read afterwards, so `last` is exactly the last write that had returned.
[[noreturn]] void Writer(const std::string& path, int reportFd) {
    std::string error;
    auto store = PrefsStore::Open(path, &error);
    if (!store) _exit(3);
    for (int i = 0; i < kWrites; ++i) {
        WriteOne(*store, i);
        if (::write(reportFd, &i, sizeof i) != ssize_t(sizeof i)) _exit(4);
    }
    _exit(0);
}

std::string IntegrityCheck(const std::string& path) {
    sqlite3* db = nullptr;
    std::string verdict = "cannot open";
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            verdict = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        else
            verdict = sqlite3_errmsg(db);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return verdict;
}

// Runs `writer` in a child that reports on the pipe each index it has finished, counting up from
// `first`; kills it with SIGKILL once `killAfter` has been reported and drains the reports still in
// the pipe. `last` gets the last index the child reported (first - 1 when none).
void WriteUntilKilled(const std::string& path, int first, int killAfter,
                      void (*writer)(const std::string&, int), int& last) {
    last = first - 1;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(fds[0]);
        writer(path, fds[1]);
        _exit(0);
    }
    ::close(fds[1]);

    int index = 0;
    bool killed = false;
    for (;;) {
        ssize_t n = ::read(fds[0], &index, sizeof index);
        if (n < 0 && errno == EINTR) continue;
        if (n != ssize_t(sizeof index)) break; // the child is gone and the pipe drained
        ASSERT_EQ(index, last + 1);
        last = index;
        if (!killed && last >= killAfter) {
            ::kill(pid, SIGKILL);
            killed = true;
        }
    }
    ::close(fds[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child ended with status " << status;
    ASSERT_GE(last, killAfter);
}

// Five kills, one a seed, each somewhere after the first few of `count` writes and before the
// child could finish; every time the file passes SQLite's integrity check and reopens, and
// `check` gets the store and the last index the child reported.
void ForEachKill(int first, int count, void (*writer)(const std::string&, int),
                 const std::function<void(PrefsStore&, int)>& check) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        test::TempDir dir;
        const std::string path = dir.File("prefs.db");
        std::mt19937 rng(seed);
        const int killAfter = std::uniform_int_distribution<int>(1, count * 6 / 10)(rng);
        int last = first - 1;
        ASSERT_NO_FATAL_FAILURE(WriteUntilKilled(path, first, killAfter, writer, last));

        EXPECT_EQ(IntegrityCheck(path), "ok");
        std::string error;
        auto store = PrefsStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        check(*store, last);
    }
}

TEST(PrefsCrash, EveryReturnedWriteSurvivesSigkill) {
    ForEachKill(0, kWrites, Writer, [](PrefsStore& store, int last) {
        int missing = 0;
        for (int i = 0; i <= last; ++i) missing += !HoldsWrite(store, i);
        EXPECT_EQ(missing, 0) << "of " << last + 1 << " returned writes";
        // Writes go in order, so at most the one in flight may be there beyond the last report.
        EXPECT_GE(store.Count(), size_t(last + 1));
        EXPECT_LE(store.Count(), size_t(last + 2));
        if (store.Count() == size_t(last + 2)) {
            EXPECT_TRUE(HoldsWrite(store, last + 1));
        }
    });
}

// One outcome is six keys written in one batch, as a win writes stars, statistics, unlock, totals,
// IQ and coins. Killed at any moment, the store holds every key of an outcome or none of them.
constexpr int kOutcomes = 3000;
const char* const kOutcomeKeys[] = {"Star", "Stats", "Unlocked", "TotalStar", "IQ", "Coin"};

[[noreturn]] void OutcomeWriter(const std::string& path, int reportFd) {
    std::string error;
    auto store = PrefsStore::Open(path, &error);
    if (!store) _exit(3);
    for (int i = 1; i <= kOutcomes; ++i) {
        {
            PrefsStore::Batch outcome(*store);
            for (const char* key : kOutcomeKeys) store->SetInt(key, i);
        }
        if (::write(reportFd, &i, sizeof i) != ssize_t(sizeof i)) _exit(4);
    }
    _exit(0);
}

TEST(PrefsCrash, AnOutcomeSurvivesSigkillWholeOrNotAtAll) {
    ForEachKill(1, kOutcomes, OutcomeWriter, [](PrefsStore& store, int last) {
        const int held = store.GetInt(kOutcomeKeys[0], -1);
        for (const char* key : kOutcomeKeys) EXPECT_EQ(store.GetInt(key, -1), held) << key << ": an outcome was split";
        // Every acknowledged outcome is there; at most the one in flight beyond it.
        EXPECT_GE(held, last);
        EXPECT_LE(held, last + 1);
    });
}

} // namespace
} // namespace zv
