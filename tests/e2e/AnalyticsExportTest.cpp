// A level won through touches, the game quit, and the analytics queue exported from the command
// line: the level's events, by name and in order.
#include "Run.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>

namespace {

std::vector<std::string> ExportedNames(const std::string& file) {
    std::vector<std::string> names;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) names.push_back(nlohmann::json::parse(line).at("name").get<std::string>());
    return names;
}

TEST(AnalyticsExport, AWonLevelsEventsAreExportedInOrder) {
    std::string dir = e2e::TempDir("analytics-export");
    std::string solution = std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data/Mode0/Level 1.win.txt";
    // The game quits soon after the win (it comes at about 9.9 s of the run): the win's events are
    // still in their one-second wait then, and are queued on the way out.
    e2e::Result play = e2e::Run("--headless --mode 0 --level 1 --seconds 10.4 --script " + e2e::Quote(solution) +
                                " --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(play.status, 0) << play.output;
    ASSERT_NE(play.output.find("FINISH LEVEL 1"), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("analytics: 2 waiting events queued on quit"), std::string::npos) << play.output;

    std::string file = dir + "/events.jsonl";
    e2e::Result out = e2e::Run("--export-analytics " + e2e::Quote(file) + " --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(out.status, 0) << out.output;
    std::vector<std::string> names = ExportedNames(file);
    std::vector<std::string> level;
    for (auto& n : names)
        if (n.rfind("LEVEL_", 0) == 0) level.push_back(n);
    EXPECT_EQ(level, (std::vector<std::string>{"LEVEL_0_001", "LEVEL_WIN_001", "LEVEL_WIN_MODE_Mode0_LV_001"}));
    EXPECT_NE(out.output.find("exported " + std::to_string(names.size()) + " analytics event"), std::string::npos) << out.output;

    // Exported rows are marked: a second export has nothing.
    e2e::Result again = e2e::Run("--export-analytics " + e2e::Quote(dir + "/again.jsonl") + " --data-dir " + e2e::Quote(dir));
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(ExportedNames(dir + "/again.jsonl").empty());

    // A folder without a queue is an error, and nothing is created there.
    std::string empty = e2e::TempDir("analytics-none");
    e2e::Result none = e2e::Run("--export-analytics " + e2e::Quote(empty + "/x.jsonl") + " --data-dir " + e2e::Quote(empty));
    EXPECT_NE(none.status, 0);
    EXPECT_NE(none.output.find("no analytics queue"), std::string::npos) << none.output;
}

TEST(AnalyticsExport, ExportTakesNoOtherOptions) {
    e2e::Result r = e2e::Run("--export-analytics /tmp/x.jsonl --headless");
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("--export-analytics takes only --data-dir"), std::string::npos) << r.output;
}

} // namespace
