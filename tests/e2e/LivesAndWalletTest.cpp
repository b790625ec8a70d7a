// Lives and the wallet on the real binary: a seeded record and --clock show lives coming back across
// a restart; five lost attempts in a row end at no life and the lives dialog; PLAY with no life opens
// the dialog and the back key closes it; the coin shop's free hint reaches the record.
#include "ScriptKit.h"

#include "RecordKit.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace {

using e2e::OpenRecord;
using e2e::Count;
using e2e::Has;
using e2e::Quote;

e2e::Result Launch(const std::string& dir, const std::string& clock, double seconds, const std::string& extra = "") {
    return e2e::Run("--headless --data-dir " + Quote(dir) + " --clock " + Quote(clock) + " --seconds " +
                    e2e::At(seconds) + " " + extra);
}

TEST(Lives, ComeBackOnTheClockAcrossARestart) {
    std::string dir = e2e::TempDir("lives-restart");
    {
        auto record = OpenRecord(dir);
        ASSERT_TRUE(record);
        record->SetInt("Heart", 2);
        record->SetString("LastDieTime", "2026-06-01 12:00:00");
        record->SetInt("TotalUnlockedLevel_Mode0", 251); // 250 levels passed: a life every 10 minutes
    }
    // 25 minutes later: two lives back, the period moved on by two of them.
    e2e::Result first = Launch(dir, "2026-06-01 12:25:00", 4);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(Has(first, "SET REFILL TIME: 250 : 10")) << first.output;
    {
        auto record = OpenRecord(dir);
        EXPECT_EQ(record->GetInt("Heart", -1), 4);
        EXPECT_EQ(record->GetString("LastDieTime"), "2026-06-01 12:20:00");
    }
    // Closed, and started again 13 minutes on: the life of 12:30 is there, and the stock is full.
    e2e::Result second = Launch(dir, "2026-06-01 12:38:00", 4);
    ASSERT_EQ(second.status, 0) << second.output;
    auto record = OpenRecord(dir);
    EXPECT_EQ(record->GetInt("Heart", -1), 5);
    EXPECT_FALSE(Has(second, "[error]")) << second.output;
}

TEST(Lives, FiveLossesInARowEndAtNoLifeAndTheLivesDialog) {
    // Level 11's losing drag, then RETRY on the lose screen; the script starts over with every retry.
    std::ifstream lose(std::string(ZAVUZ_SOURCE_DIR) + "/tests/e2e/data/Mode0/Level 11.lose.txt");
    std::string script((std::istreambuf_iterator<char>(lose)), std::istreambuf_iterator<char>());
    script += "\n5.5 press Canvas/Panels/ResultPanelFail/Panel/Retry\n";
    std::string dir = e2e::TempDir("lives-five-losses");
    std::string file = dir + "/script.txt";
    std::ofstream(file) << script;
    e2e::Result r = Launch(dir, "2026-06-01 12:00:00", 45,
                           "--mode 0 --level 11 --list-ui --script " + Quote(file));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Count(r.output, "LOG LEVEL_FAIL_011"), 5) << r.output;
    EXPECT_EQ(Count(r.output, "LOG LOSEHEART_LEVEL_Mode0_011"), 5) << r.output;
    EXPECT_EQ(Count(r.output, "SET UP GAME 11 Mode0"), 5) << "the sixth RETRY found no life\n" << r.output;
    EXPECT_TRUE(Has(r, "Canvas/Panels/HeartPanel/Panel/Normal/GetLife\n")) << "the lives dialog is open\n" << r.output;
    auto record = OpenRecord(dir);
    EXPECT_EQ(record->GetInt("Heart", -1), 0);
}

TEST(Lives, PlayWithNoLifeOpensTheDialogAndBackClosesIt) {
    std::string dir = e2e::TempDir("lives-play-none");
    {
        auto record = OpenRecord(dir);
        record->SetInt("Heart", 0);
        record->SetString("LastDieTime", "2026-06-01 12:00:00");
        record->SetInt("TotalUnlockedLevel_Mode0", 251);
    }
    auto write = [&](const std::string& text) {
        std::ofstream(dir + "/script.txt") << text;
        return Quote(dir + "/script.txt");
    };
    const std::string play = "6 press Canvas/Home/PlayButton\n";
    e2e::Result open = Launch(dir, "2026-06-01 12:00:00", 7.5, "--script-time run --list-ui --script " + write(play));
    ASSERT_EQ(open.status, 0) << open.output;
    EXPECT_FALSE(Has(open, "SET UP GAME")) << "no level started\n" << open.output;
    EXPECT_TRUE(Has(open, "Canvas/Panels/HeartPanel/Panel/Normal/GetLife\n")) << open.output;
    EXPECT_TRUE(Has(open, "Canvas/Home/PlayButton [covered]")) << open.output;

    e2e::Result closed =
        Launch(dir, "2026-06-01 12:00:00", 9, "--script-time run --list-ui --script " + write(play + "7.5 back\n"));
    ASSERT_EQ(closed.status, 0) << closed.output;
    EXPECT_FALSE(Has(closed, "HeartPanel/Panel/Normal/GetLife")) << closed.output;
    EXPECT_TRUE(Has(closed, "\nbutton 540 850 Canvas/Home/PlayButton\n")) << closed.output;
}

TEST(HomeScreen, PlayPressedDuringTheBootStartsThePlayersLevel) {
    // The loading cover takes every press until the home screen is set up; the first press it lets
    // through starts the level the player is at, never level 1 of a blank page.
    std::string dir = e2e::TempDir("home-early-play");
    {
        auto record = OpenRecord(dir);
        record->SetInt("TotalUnlockedLevel_Mode0", 5);
    }
    std::string script;
    for (int i = 2; i <= 28; ++i) script += e2e::At(i * 0.25) + " down 540 850\n" + e2e::At(i * 0.25 + 0.05) + " up 540 850\n";
    std::ofstream(dir + "/script.txt") << script;
    e2e::Result r = Launch(dir, "2026-06-01 12:00:00", 9, "--script-time run --script " + Quote(dir + "/script.txt"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r, "SET UP GAME 5 Mode0")) << r.output;
    EXPECT_FALSE(Has(r, "SET UP GAME 1 ")) << r.output;
}

TEST(Wallet, TheCoinShopsFreeHintReachesTheRecord) {
    std::string dir = e2e::TempDir("wallet-shop");
    std::ofstream(dir + "/script.txt") << "6 press Canvas/Home/TopBar/Shop\n"
                                          "8 press Canvas/Panels/CoinShopPanel/Panel/Offer/Free\n"
                                          "10 back\n"  // the message box
                                          "12 back\n"; // the shop, back to the home screen
    e2e::Result r = Launch(dir, "2026-06-01 12:00:00", 14,
                           "--ads-state UnlockAll --script-time run --list-ui --script " + Quote(dir + "/script.txt"));
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(Has(r, "\nbutton 540 850 Canvas/Home/PlayButton\n")) << "home again\n" << r.output;
    auto record = OpenRecord(dir);
    EXPECT_EQ(record->GetInt("Hint", -1), 501) << "the launch grant of 500 and one free hint";
}

} // namespace
