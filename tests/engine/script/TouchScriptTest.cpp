// Reading scripts: every line kind, what is skipped, and the errors, which name the line and what
// was expected. Every stored script of the repository still reads.
#include "engine/script/TouchScript.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace zv;

namespace {

using Kind = TouchScript::Kind;

TEST(TouchScriptParse, ReadsEveryLineKind) {
    TouchScript s;
    std::string err;
    // Twelve lines give nine events: the comment, the empty line and the line of blanks are
    // skipped. One line ends in a carriage return and one path has blanks around it, and neither
    // may end up in the values read.
    ASSERT_TRUE(s.Parse("# a drag\n"
                        "0.5 down 540 1500\n"
                        "0.6 move 600 1200\n"
                        "\n"
                        "  \t\n"
                        "1.0 up 600 1200\r\n"
                        "1.5 press Canvas/Home/PlayButton\n"
                        "1.6 press   Main Camera/Some Child  \n"
                        "2 back\n"
                        "3 pause\n"
                        "3 clock 2027-01-01 00:00:05\n"
                        "90000 resume\n",
                        &err))
        << err;
    const auto& e = s.Events();
    ASSERT_EQ(e.size(), 9u);
    EXPECT_EQ(e[0].kind, Kind::Down);
    EXPECT_EQ(e[0].position, (Vec2{540, 1500}));
    EXPECT_EQ(e[0].line, 2);
    EXPECT_EQ(e[1].kind, Kind::Move);
    EXPECT_EQ(e[2].kind, Kind::Up);
    EXPECT_EQ(e[2].line, 6);
    EXPECT_EQ(e[3].kind, Kind::Press);
    EXPECT_EQ(e[3].path, "Canvas/Home/PlayButton");
    EXPECT_EQ(e[4].path, "Main Camera/Some Child") << "names with spaces; the ends trimmed";
    EXPECT_EQ(e[5].kind, Kind::Back);
    EXPECT_EQ(e[5].time, 2);
    EXPECT_EQ(e[6].kind, Kind::Pause);
    // Shares its time with the pause before it, so equal times are in order. A clock change is
    // also accepted while the app is paused, unlike touches, presses and the back key.
    EXPECT_EQ(e[7].kind, Kind::Clock);
    EXPECT_EQ(e[7].clock.Format(), "2027-01-01 00:00:05");
    EXPECT_EQ(e[8].kind, Kind::Resume);
    EXPECT_EQ(e[8].time, 90000);
}

TEST(TouchScriptParse, AcceptsAByteOrderMarkAndNoFinalNewline) {
    TouchScript s;
    std::string err;
    // The literal is split after the mark because a hex escape takes in every hex digit that
    // follows, and would swallow the 0 of 0.5.
    ASSERT_TRUE(s.Parse("\xEF\xBB\xBF" "0.5 down 1 2\n0.6 up 1 2", &err)) << err;
    ASSERT_EQ(s.Events().size(), 2u);
    EXPECT_EQ(s.Events()[1].kind, Kind::Up);
}

struct BadScript {
    const char* text;
    // Matched as a part of the error, so a row can leave out the line number or the end of the
    // message.
    const char* message; // the error holds this
};

class TouchScriptErrors : public ::testing::TestWithParam<BadScript> {};

TEST_P(TouchScriptErrors, NameTheLineAndWhatWasExpected) {
    TouchScript s;
    std::string err;
    // A good script is read first, so the object holds events. Only then does the empty list at
    // the end prove that a failed parse drops them, and not merely that none were added.
    ASSERT_TRUE(s.Parse("0.1 down 1 1\n0.2 up 1 1\n", &err));
    EXPECT_FALSE(s.Parse(GetParam().text, &err));
    EXPECT_NE(err.find(GetParam().message), std::string::npos) << err;
    EXPECT_TRUE(s.Events().empty()) << "a bad script plays nothing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TouchScriptErrors,
    ::testing::Values(
        BadScript{"0.5 down 540\n", "line 1: expected \"SECONDS down X Y\""},
        BadScript{"0.5 down 1 1\n\n0.2 up 1 1\n", "line 3: the time 0.2 comes before"},
        BadScript{"0.5 tap 1 1\n", "line 1: unknown line kind \"tap\"; expected \"SECONDS down|move|up X Y\""},
        BadScript{"0.5 down 1 1 junk\n", "line 1: unexpected \"junk\" after \"SECONDS down X Y\""},
        BadScript{"0.5 up 1 1 # the end\n", "unexpected \"#\""},
        BadScript{"0.5 back now\n", "line 1: unexpected \"now\" after \"SECONDS back\""},
        BadScript{"1 pause\n2 resume please\n", "line 2: unexpected \"please\" after \"SECONDS resume\""},
        BadScript{"abc down 1 1\n", "line 1: \"abc\" is not a time in seconds"},
        BadScript{"-1 down 1 1\n", "\"-1\" is not a time in seconds"},
        BadScript{"nan down 1 1\n", "\"nan\" is not a time"},
        BadScript{"inf back\n", "\"inf\" is not a time"},
        BadScript{"1e3 back\n", "\"1e3\" is not a time"},
        BadScript{"0.5\n", "line 1: a time and nothing to do"},
        BadScript{"0.5 down x 1\n", "with X and Y numbers, got \"x 1\""},
        BadScript{"0.5 move 1 nan\n", "with X and Y numbers"},
        BadScript{"0.5 down 1200 100\n", "the point 1200 100 is off the 1080x1920 screen"},
        BadScript{"0.5 down 10 -1\n", "off the 1080x1920 screen"},
        BadScript{"0.5 press\n", "line 1: expected \"SECONDS press PATH\""},
        BadScript{"0.5 press   \n", "expected \"SECONDS press PATH\""},
        BadScript{"0.5 clock 2026-12-24\n", "line 1: expected \"SECONDS clock yyyy-MM-dd HH:mm:ss\""},
        BadScript{"0.5 clock 2026-02-30 10:00:00\n", "with a real date and time, got \"2026-02-30 10:00:00\""},
        BadScript{"0.5 clock 2026-12-24 10:00\n", "with a real date and time"},
        BadScript{"0.5 clock 2026-12-24 10:00:00 UTC\n", "unexpected \"UTC\""},
        BadScript{"1 resume\n", "line 1: resume without a pause before it"},
        BadScript{"1 pause\n2 pause\n", "line 2: pause while the app is already in the background (paused on line 1)"},
        BadScript{"1 pause\n2 down 1 1\n", "line 2: down while the app is in the background (paused on line 1)"},
        BadScript{"1 pause\n2 press Canvas/X\n", "line 2: press while the app is in the background"},
        BadScript{"1 pause\n2 back\n", "line 2: back while the app is in the background"}));

TEST(TouchScriptParse, EveryStoredScriptReads) {
    int read = 0;
    // Searches subfolders too, so a script added anywhere under this folder is checked without a
    // change here.
    for (auto& entry : std::filesystem::recursive_directory_iterator(std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data")) {
        if (entry.path().extension() != ".txt") continue;
        TouchScript s;
        std::string err;
        // EXPECT and not ASSERT, so one run reports every script that fails and not just the
        // first.
        EXPECT_TRUE(s.Load(entry.path().string(), &err)) << err;
        EXPECT_FALSE(s.Events().empty()) << entry.path();
        ++read;
    }
    // With no script found the loop would check nothing and the test would pass, for instance
    // after the folder's files were moved.
    EXPECT_GT(read, 0);
}

} // namespace
