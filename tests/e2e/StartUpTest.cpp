/*
 * Launches the real binary headless through e2e::Run and judges it by its exit status, its output
 * and what it leaves in the data folder. Each test takes a folder of its own from TempDir; the
 * record tests open that folder's record before, between or after runs to plant values or read
 * them back. The play tests write an input script there before the launch. The status is asserted
 * first, so a failed launch shows its output rather than a puzzling value further on.
 */
#include "Run.h"

#include "RecordKit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using e2e::OpenRecord;

TEST(EndToEnd, TwoRunsOnTheSameDataFolderKeepTheRecord) {
    std::string dir = e2e::TempDir("keep");
    auto first = e2e::Run("--headless --seconds 4 --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(first.status, 0) << first.output;
    float iq = 0;
    {
        // This handle lives only in the inner block, so it is gone before the second launch opens
        // the same folder.
        auto rec = OpenRecord(dir);
        EXPECT_EQ(rec->GetInt("IQTest", 0), 1) << "the first launch seeds the IQ";
        iq = rec->GetFloat("IQ", 0);
        // The range is one level's worth at the rates of the next test: 80 + 0.35 to 80 + 0.45.
        EXPECT_GE(iq, 80.35f);
        EXPECT_LE(iq, 80.45f);
        rec->SetInt("Coin", 321); // as if the player had earned some
    }
    auto second = e2e::Run("--headless --seconds 4 --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(second.status, 0) << second.output;
    auto rec = OpenRecord(dir);
    EXPECT_FLOAT_EQ(rec->GetFloat("IQ", 0), iq) << "a later launch leaves the IQ";
    EXPECT_EQ(rec->GetInt("Coin", 0), 321);
}

TEST(EndToEnd, ARecordWithProgressButNoIQGetsOneInsideTheBounds) {
    std::string dir = e2e::TempDir("seed150");
    // The temporary record is destroyed at the end of this statement, before the binary starts.
    OpenRecord(dir)->SetInt("TotalUnlockedLevel_Mode0", 150);
    auto r = e2e::Run("--headless --seconds 3 --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(r.status, 0) << r.output;
    float iq = OpenRecord(dir)->GetFloat("IQ", 0);
    // The 150 levels split into 99 at 0.35 to 0.45 and 51 at 0.15 to 0.25, which gives 122.3 to
    // 137.3; the 1e-3 absorbs float rounding.
    EXPECT_GE(iq, 80 + 99 * 0.35f + 51 * 0.15f - 1e-3f);
    EXPECT_LE(iq, 80 + 99 * 0.45f + 51 * 0.25f + 1e-3f);
}

TEST(EndToEnd, TheBootScreenComesUpAndTheHomeFollows) {
    std::string dir = e2e::TempDir("screens");
    auto boot = e2e::Run("--headless --seconds 0.5 --data-dir " + e2e::Quote(dir) + " --capture " + e2e::Quote(dir + "/boot.png"));
    ASSERT_EQ(boot.status, 0) << boot.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/boot.png"));
    auto home = e2e::Run("--headless --seconds 5 --mode 0 --level 1 --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(home.status, 0) << home.output;
    EXPECT_NE(home.output.find("LEVEL: 1 Mode0"), std::string::npos) << home.output;
}

TEST(EndToEnd, ThePlayButtonOfTheHomeScreenStartsTheFirstLevel) {
    std::string dir = e2e::TempDir("play");
    std::string script = dir + "/click.txt";
    // The play button sits 110 px above the screen's middle; the home screen is up after about 3.6 s.
    std::ofstream(script) << "4.0 down 540 850\n4.1 up 540 850\n";
    auto r = e2e::Run("--headless --seconds 5 --script " + e2e::Quote(script) + " --data-dir " + e2e::Quote(dir));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("LEVEL: 1 Mode0"), std::string::npos) << r.output;
}

TEST(EndToEnd, AfterAWinTheNextButtonPlaysTheNextLevel) {
    std::string dir = e2e::TempDir("next");
    std::string script = dir + "/win-then-next.txt";
    std::ifstream win(std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data/Mode0/Level 1.win.txt");
    std::ofstream out(script);
    out << win.rdbuf() << "9.0 press Canvas/Panels/ResultPanel/Panel/Lower/Next\n"; // NEXT on the win panel
    // Closing flushes the script to disk; the launched process could otherwise read a cut-off
    // file.
    out.close();
    auto r = e2e::Run("--headless --mode 0 --level 1 --seconds 14 --script " + e2e::Quote(script) + " --data-dir " +
                      e2e::Quote(dir));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("FINISH LEVEL 1"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("LEVEL MANAGER: 2 mode 0"), std::string::npos) << r.output;
}

} // namespace
