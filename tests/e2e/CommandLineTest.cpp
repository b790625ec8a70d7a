/*
 * Starts the game with input it must refuse and checks the exit status together with the message
 * printed. Malformed or clashing options end with status 2 and the usage text, while a script that
 * does not parse ends with status 1 and the place of the mistake. For an unusable data folder any
 * status but 0 will do.
 */
#include "Run.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

struct BadArgs {
    // Handed over as one string, so a value with a space brings its own single quotes; the message
    // shows it without them.
    const char* args;
    // Only a piece of the output, so a row such as "--mode" leaves the rest of the wording free.
    const char* mustMention;
};

TEST(EndToEnd, BadOptionsGiveAClearMessageAndStatus2) {
    // Some rows sit just past a limit: 86401 is one second over a day (24 * 3600 = 86400), 1e999
    // is too large for a double, and February 30 is well formed but no real day.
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
        {"--seconds nan", "--seconds: \"nan\" is not a positive number"},
        {"--seconds inf", "--seconds: \"inf\" is not a positive number"},
        {"--seconds 1e999", "--seconds: \"1e999\" is not a positive number"},
        {"--seconds 86401", "--seconds: 86401 is more than a day"},
        {"--seconds 2x", "--seconds: \"2x\""},
        {"--clock 2026-12-24", "--clock: \"2026-12-24\" is not a date and time"},
        {"--clock '2026-02-30 10:00:00'", "--clock: \"2026-02-30 10:00:00\""},
        {"--script-time later --script a.txt", "--script-time: \"later\" is not level or run"},
        {"--script-time run", "--script-time works with --script"},
    };
    // EXPECT rather than ASSERT, so one failing row does not hide those after it; the arguments
    // printed tell which row it was.
    for (auto& c : cases) {
        auto r = e2e::Run(c.args);
        EXPECT_EQ(r.status, 2) << c.args;
        EXPECT_NE(r.output.find(c.mustMention), std::string::npos) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find("usage: zavuz"), std::string::npos) << c.args;
    }
}

TEST(EndToEnd, ABadScriptIsRefusedNamingTheFileAndLine) {
    std::string dir = e2e::TempDir("bad-script");
    std::string script = dir + "/drag.txt";
    std::ofstream(script) << "0.5 down 540 1500\n0.6 move 540 1400 oops\n";
    auto r = e2e::Run("--headless --seconds 1 --script " + e2e::Quote(script) + " --data-dir " + e2e::Quote(dir));
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.output.find("bad script: " + script + ": line 2: unexpected \"oops\" after \"SECONDS move X Y\""),
              std::string::npos)
        << r.output;
}

TEST(EndToEnd, ADataFolderThatCannotBeWrittenIsAClearError) {
    std::string dir = e2e::TempDir("unwritable");
    std::string file = dir + "/a-file";
    std::ofstream(file) << "not a folder";
    // A folder cannot be made beneath a regular file, whatever rights the user running the test
    // has.
    auto r = e2e::Run("--headless --seconds 1 --data-dir " + e2e::Quote(file + "/data"));
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.output.find("data folder"), std::string::npos) << r.output;
}

} // namespace
