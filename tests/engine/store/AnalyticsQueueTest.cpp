/*
 * Checks the on-disk event queue through its public calls. Events enter with Append or AppendAll,
 * wait as pending rows, and stop being pending once ExportTo has written them to a file with one
 * JSON object per line. Tests that need a file make it in a temporary folder of their own, so no
 * queue is shared between them. The cases cover a killed process, rows committed together, a
 * failed export, names that are hard to encode, the row limit and a file that is not a database.
 */
#include "engine/store/AnalyticsQueue.h"

#include "LogCapture.h"
#include "TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

namespace zv {
namespace {

// A file that cannot be opened gives an empty list, just like an empty file, so callers check
// ExportTo's return value as well.
std::vector<nlohmann::json> ReadLines(const std::string& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line)); // throws on invalid JSON
    return lines;
}

// The first queue lives in a child process that is killed while it still has it open. SIGKILL runs
// no destructors, so the row the parent finds must have been stored by the time Append returned.
TEST(AnalyticsQueue, SurvivesAKillBetweenTwoEvents) {
    test::TempDir dir;
    std::string path = dir.File("analytics.db");
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // Opened after the fork, so the parent holds no handle of its own on the file until the
        // child is dead.
        auto q = AnalyticsQueue::Open(path);
        // `_exit` leaves at once, without running the test framework's cleanup a second time in
        // the child.
        if (!q || !q->Append("LEVEL_0_001", "2026-12-25 10:00:00")) _exit(3);
        char done = 1;
        if (::write(fds[1], &done, 1) != 1) _exit(4);
        // Dies before the second event's row, the way a killed app would.
        for (;;) ::pause();
    }
    ::close(fds[1]);
    char done = 0;
    // Waits until the child has appended. The parent closed its own write end, so a child that
    // exits early makes this return 0 and fail instead of waiting forever.
    ASSERT_EQ(::read(fds[0], &done, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(fds[0]);
    // True only when a signal ended the child, which rules out its own exits with 3 or 4.
    ASSERT_TRUE(WIFSIGNALED(status));

    auto q = AnalyticsQueue::Open(path);
    ASSERT_TRUE(q);
    auto rows = q->Pending(10);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].name, "LEVEL_0_001");
    EXPECT_EQ(rows[0].time, "2026-12-25 10:00:00");
    ASSERT_TRUE(q->Append("LEVEL_WIN_001", "2026-12-25 10:00:05"));
    // Reading with Pending does not use a row up: the one from the child still counts, and with
    // the new one that makes 2.
    EXPECT_EQ(q->PendingCount(), 2);
}

// A frame's events go in together: one transaction, in order, and the queue says so.
TEST(AnalyticsQueue, SeveralRowsAreOneCommitInOrder) {
    test::TempDir dir;
    auto q = AnalyticsQueue::Open(dir.File("analytics.db"));
    ASSERT_TRUE(q);
    // Both rows carry the same time, so the order checked below cannot come from the time.
    ASSERT_TRUE(q->AppendAll({{"LEVEL_WIN_012", "2026-12-25 10:00:05"}, {"LEVEL_WIN_MODE_Mode0_LV_012", "2026-12-25 10:00:05"}}));
    EXPECT_EQ(q->Commits(), 1);
    ASSERT_TRUE(q->Append("ADS_INTER", "2026-12-25 10:00:07"));
    // An empty list succeeds without a commit: one for the pair, one for ADS_INTER, none here, so
    // the count stays at 2.
    EXPECT_TRUE(q->AppendAll({}));
    EXPECT_EQ(q->Commits(), 2);
    auto rows = q->Pending(10);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].name, "LEVEL_WIN_012");
    EXPECT_EQ(rows[1].name, "LEVEL_WIN_MODE_Mode0_LV_012");
    EXPECT_EQ(rows[2].name, "ADS_INTER");
    EXPECT_LT(rows[0].id, rows[1].id);
}

TEST(AnalyticsQueue, ExportMarksExactlyWhatItWrote) {
    test::TempDir dir;
    auto q = AnalyticsQueue::Open(dir.File("analytics.db"));
    ASSERT_TRUE(q);
    for (const char* e : {"LEVEL_0_001", "LEVEL_WIN_001", "LEVEL_WIN_MODE_Mode0_LV_001"}) q->Append(e, "2026-12-25 10:00:00");

    std::string error;
    ASSERT_EQ(q->ExportTo(dir.File("a.jsonl"), &error), 3) << error;
    auto first = ReadLines(dir.File("a.jsonl"));
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(first[0]["name"], "LEVEL_0_001");
    EXPECT_EQ(first[2]["name"], "LEVEL_WIN_MODE_Mode0_LV_001");
    EXPECT_EQ(first[1]["time"], "2026-12-25 10:00:00");
    EXPECT_EQ(q->PendingCount(), 0);

    // Only the row added since the last export is pending, so the second file gets 1 row and not
    // 4.
    q->Append("LEVEL_0_002", "2026-12-25 10:01:00");
    ASSERT_EQ(q->ExportTo(dir.File("b.jsonl"), &error), 1);
    auto second = ReadLines(dir.File("b.jsonl"));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0]["name"], "LEVEL_0_002");

    // A file that cannot be written marks nothing.
    q->Append("LEVEL_0_003", "2026-12-25 10:02:00");
    // The folder does not exist, so the export reports -1 and a reason. The row stays pending,
    // which lets the next call write it to a good path.
    EXPECT_EQ(q->ExportTo(dir.File("no-such-folder/c.jsonl"), &error), -1);
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(q->PendingCount(), 1);
    EXPECT_EQ(q->ExportTo(dir.File("c.jsonl"), &error), 1);
    // Nothing pending: an empty file and nothing marked twice.
    EXPECT_EQ(q->ExportTo(dir.File("d.jsonl"), &error), 0);
    EXPECT_TRUE(ReadLines(dir.File("d.jsonl")).empty());
}

TEST(AnalyticsQueue, JsonLinesStayValidWhateverANameHolds) {
    // Only a tool could have put these in the file; the exporter must still write valid JSON.
    for (std::string name : {std::string("quote\" back\\slash"), std::string("line\nbreak\ttab"),
                             std::string("bad utf8 \xff\xfe end"), std::string("nul\0byte", 8), std::string("\xe2\x82")}) {
        AnalyticsQueue::Row r{1, name, "2026-12-25 10:00:00"};
        std::string line = AnalyticsQueue::JsonLine(r);
        // A raw line break would split one event into two lines, and a reader that parses line by
        // line would then see two broken halves.
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        nlohmann::json j;
        // The parser rejects invalid UTF-8 as well as bad syntax, so this also covers the names
        // with stray or cut-off byte sequences.
        EXPECT_NO_THROW(j = nlohmann::json::parse(line)) << line;
    }
}

TEST(AnalyticsQueue, RowLimitDropsOnlyTheOldestExportedRows) {
    test::TempDir dir;
    auto q = AnalyticsQueue::Open(dir.File("analytics.db"));
    ASSERT_TRUE(q);
    q->SetRowLimit(5);
    for (int i = 0; i < 4; ++i) q->Append("A" + std::to_string(i), "2026-12-25 10:00:00");
    std::string error;
    ASSERT_EQ(q->ExportTo(dir.File("x.jsonl"), &error), 4);
    // Four exported and four new rows make 8, three over the limit of 5. Three of the A rows go
    // and one stays beside the four B rows.
    for (int i = 0; i < 4; ++i) q->Append("B" + std::to_string(i), "2026-12-25 10:00:00");
    EXPECT_EQ(q->Count(), 5);        // three exported rows went
    EXPECT_EQ(q->PendingCount(), 4); // every unexported row stayed
    for (int i = 4; i < 8; ++i) q->Append("B" + std::to_string(i), "2026-12-25 10:00:00");
    EXPECT_EQ(q->PendingCount(), 8); // past the limit, unexported rows are still kept
    // The oldest pending row is still the first B, so the limit took nothing from the front of the
    // unexported rows.
    EXPECT_EQ(q->Pending(1).front().name, "B0");
}

TEST(AnalyticsQueue, ADamagedFileIsMovedAsideAndAFreshQueueStarts) {
    test::TempDir dir;
    std::string path = dir.File("analytics.db");
    { std::ofstream(path) << "this is not a database, just some text that is long enough to look like a header"; }
    // Must exist before Open, because the capture holds only lines logged while it is alive.
    test::LogCapture log;
    auto q = AnalyticsQueue::Open(path);
    ASSERT_TRUE(q);
    EXPECT_EQ(q->Count(), 0);
    EXPECT_TRUE(q->Append("LEVEL_0_001", "2026-12-25 10:00:00"));
    EXPECT_EQ(log.Count(LogLevel::Error, {"damaged", "kept as"}), 1);
    // Counted by prefix, since the rest of the name is not fixed. Exactly one match means the
    // damaged file was kept, and kept once.
    int broken = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.Path()))
        broken += e.path().filename().string().rfind("analytics.db.broken-", 0) == 0;
    EXPECT_EQ(broken, 1);
}

} // namespace
} // namespace zv
