#include "Run.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct BadArgs {
    const char* args;
    const char* mustMention;
};

TEST(EndToEnd, BadOptionsGiveAClearMessageAndStatus2) {
    const BadArgs cases[] = {
        {"--frobnicate", "unknown option \"--frobnicate\""},
        {"--mode 7 --level 1", "--mode"},
        {"--level", "--level needs a value"},
        {"--seconds -1", "--seconds"},
        {"--levels 9-3 --bot", "--levels"},
        {"--levels 1-3", "--levels works with --bot"},
        {"--ads-state Maybe", "--ads-state"},
        {"--bot --headless", "--bot needs a level"},
        {"--straight --level 3", "--straight works with --bot"},
        {"--bot --level 3 --script a.txt", "--bot and --script both play the touches"},
        {"--write-solutions /tmp/x --level 3", "--write-solutions works with --bot"},
    };
    for (auto& c : cases) {
        auto r = e2e::Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.mustMention), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: zavuz"), std::string::npos) << c.args;
    }
}

TEST(EndToEnd, ADataFolderThatCannotBeWrittenIsAClearError) {
    std::string dir = e2e::TempDir("unwritable");
    std::string file = dir + "/a-file";
    std::ofstream(file) << "not a folder";
    auto r = e2e::Run("--headless --seconds 1 --data-dir " + e2e::Quote(file + "/data"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("data folder"), std::string::npos) << r.output;
}

} // namespace
