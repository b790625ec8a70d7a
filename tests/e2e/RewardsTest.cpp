// The rewards on the real binary, played through presses with --clock and clock lines: a free
// spin on a fresh record pays its prize into the record, a second spin that day needs a video, and
// the daily gift claimed on three days running (two with the page left open over midnight, the
// third after a restart) gives Hint 1, 1, 2.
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

e2e::Result Play(const std::string& dir, const std::string& clock, const std::string& script, double seconds) {
    std::string file = dir + "/script.txt";
    std::ofstream(file) << script;
    return e2e::Run("--headless --script-time run --data-dir " + Quote(dir) + " --clock " + Quote(clock) +
                    " --seconds " + e2e::At(seconds) + " --list-ui --script " + Quote(file));
}

const char* kWheel = "Canvas/Home/RewardButtons/Wheel";
const char* kFreeSpin = "Canvas/Panels/SpinPanel/Buttons/FreeSpin";
const char* kAdSpin = "Canvas/Panels/SpinPanel/Buttons/AdSpin";

TEST(LuckyWheel, AFreeSpinPaysIntoTheRecordAndASecondSpinThatDayNeedsAVideo) {
    std::string dir = e2e::TempDir("wheel-free-spin");
    std::string script = std::string("4 press ") + kWheel + "\n5 press " + kFreeSpin + "\n";
    e2e::Result first = Play(dir, "2026-06-01 10:00:00", script, 16);
    ASSERT_EQ(first.status, 0) << first.output;
    EXPECT_TRUE(Has(first, "LOG EVENT:SpinPanel_FreeSpin")) << first.output;
    std::smatch m;
    ASSERT_TRUE(std::regex_search(first.output, m, std::regex("Wheel pays (\\+([0-9]+) (Gold|Gem|Hint)|skin ([0-9]+))")))
        << first.output;
    auto record = OpenRecord(dir);
    if (m[4].matched) {
        EXPECT_EQ(record->GetInt("Lock_0_" + m[4].str(), 0), 1);
    } else {
        int amount = std::stoi(m[2].str());
        std::string kind = m[3].str();
        int stored = kind == "Gold" ? record->GetInt("Coin", 0)
                     : kind == "Gem" ? record->GetInt("Gem", 0)
                                     : record->GetInt("Hint", 1) - 1;
        EXPECT_EQ(stored, amount) << kind;
    }
    std::string last = record->GetString("LastSpinTime");
    EXPECT_EQ(last.substr(0, 10), "2026-06-01") << last;
    record.reset();

    // Later that day: the page offers only the video spin; its prize comes after the video has paid,
    // and the free spin's clock stays where the free spin put it.
    e2e::Result second = Play(dir, "2026-06-01 18:00:00", std::string("4 press ") + kWheel + "\n5 press " + kAdSpin + "\n", 40);
    ASSERT_EQ(second.status, 0) << second.output;
    EXPECT_FALSE(Has(second, std::string(kFreeSpin) + "\n")) << "no free spin the same day\n" << second.output;
    EXPECT_FALSE(Has(second, "LOG EVENT:SpinPanel_FreeSpin")) << second.output;
    size_t video = second.output.find("SHOW REWARDED VIDEO"), paid = second.output.find("LOG EVENT:SpinPanel_AdSpin"),
           prize = second.output.find("Wheel pays");
    ASSERT_NE(video, std::string::npos) << second.output;
    ASSERT_NE(paid, std::string::npos) << second.output;
    ASSERT_NE(prize, std::string::npos) << second.output;
    EXPECT_LT(video, paid);
    EXPECT_LT(paid, prize);
    EXPECT_EQ(OpenRecord(dir)->GetString("LastSpinTime"), last);
}

TEST(DailyGift, ClaimedOnThreeDaysRunningGivesHintOneOneTwo) {
    std::string dir = e2e::TempDir("daily-three-days");
    const std::string gift = "Canvas/Home/RewardButtons/Gift";
    const std::string claim = "Canvas/Panels/UIDailyGiftPanel/Footer/Claim";
    // Day one: claim (the double-it offer then takes the button's place). The page stays open over
    // midnight: the next morning's gift is claimable there without a restart.
    std::string script = "4 press " + gift + "\n5 press " + claim + "\n8 clock 2026-06-02 09:00:00\n9 press " + claim + "\n";
    e2e::Result r = Play(dir, "2026-06-01 09:00:00", script, 12);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Count(r.output, "Daily gift pays +1 Hint"), 2) << r.output;
    EXPECT_EQ(Count(r.output, "Daily gift pays"), 2) << r.output;
    // Day three, a new launch: the third gift.
    e2e::Result again = Play(dir, "2026-06-03 08:30:00", "4 press " + gift + "\n5 press " + claim + "\n", 7);
    ASSERT_EQ(again.status, 0) << again.output;
    EXPECT_EQ(Count(again.output, "Daily gift pays +2 Hint"), 1) << again.output;
    EXPECT_EQ(Count(again.output, "Daily gift pays"), 1) << again.output;
    auto record = OpenRecord(dir);
    EXPECT_EQ(record->GetInt("Hint", -1), 1 + 1 + 1 + 2);
    EXPECT_EQ(record->GetInt("DayClaimed", -1), 3);
    EXPECT_EQ(record->GetInt("CurrentDailyIndex", -1), 3);
    EXPECT_FALSE(Has(r, "[error]")) << r.output;
    EXPECT_FALSE(Has(again, "[error]")) << again.output;
}

} // namespace
