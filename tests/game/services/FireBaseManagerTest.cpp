// The analytics facade: event names, the one-second wait and the readiness wait, buffering before
// the component exists, the flush on quit, and the list of events against their senders.
#include "RemoteKit.h"

#include <filesystem>
#include <map>
#include <regex>
#include <fstream>
#include <sstream>

namespace rctest {
namespace {

// Levels are padded with zeros to three digits, so 9 gives "009" and 42 gives "042", while 100 and
// above already fill the width and stay as they are.
TEST(FireBaseManagerStatic, GetLevelAndLogLevelNames) {
    for (auto [level, text] : std::vector<std::pair<int, std::string>>{{0, "000"}, {9, "009"}, {42, "042"}, {99, "099"}, {100, "100"}, {120, "120"}})
        EXPECT_EQ(FireBaseManager::GetLevel(level), text);
    // The list of sent events is static and outlives a test, so it is emptied first: back() can
    // then only be the name that the next call records.
    FireBaseManager::ClearSentEvents();
    FireBaseManager::LogLevel(7, GameMode::Mode2);
    // The mode's number comes first and the padded level last, so level 7 in Mode2 gives 2 and
    // then 007. No frame has run, so the name is recorded during the call itself.
    EXPECT_EQ(FireBaseManager::SentEvents().back(), "LEVEL_2_007");
}

// The accepted names here use letters, digits and underscores and are at most 100 characters long.
// Both sides of the limit are tried: 100 letters pass, 101 are dropped whole and not cut short.
TEST_F(Remote, EventNamesOutsideTheRuleAreDroppedAndLogged) {
    AddFirebase();
    std::string longest(100, 'A'), tooLong(101, 'A');
    for (const std::string& bad : {std::string(""), std::string("LEVEL WIN"), std::string("LEVEL-1"), std::string("name\"quote"),
                                   std::string("\xC3\xA9t\xC3\xA9"), tooLong, std::string("A\nB")})
        FireBaseManager::LogEvent(bad);
    FireBaseManager::LogEvent(longest);
    FireBaseManager::LogEvent("Panel_LanguageSwitch_en");
    // The list is read before any frame runs, so a bad name has to be refused inside LogEvent and
    // not later, when the wait ends.
    EXPECT_EQ(FireBaseManager::SentEvents(), (std::vector<std::string>{longest, "Panel_LanguageSwitch_en"}));
    // One warning for each of the seven bad names in the loop. A name added there raises this
    // count too.
    EXPECT_EQ(log.Count(zv::LogLevel::Warning, {"analytics: event name", "dropped"}), 7);
    Play(1.2);
    EXPECT_EQ(Queued(), (std::vector<std::string>{longest, "Panel_LanguageSwitch_en"}));
}

TEST_F(Remote, AnEventIsQueuedOneSecondOfGameTimeAfterItWasAsked) {
    AddFirebase();
    Play(0.1);
    FireBaseManager::LogEvent("RATE_CLICK");
    // 0.95 s is just short of the wait and the next 0.1 s brings it to 1.05 s, so the pair of
    // checks brackets the one second.
    Play(0.95);
    EXPECT_TRUE(Queued().empty());
    Play(0.1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"RATE_CLICK"});
    auto rows = FireBaseManager::Queue()->Pending(5);
    EXPECT_EQ(rows[0].time, "2026-12-25 23:30:01"); // the local time it was sent

    // The wait is game time: at time scale 0 nothing goes.
    zv::Time::SetTimeScale(0);
    FireBaseManager::LogEvent("SpinPanel_FreeSpin");
    Play(3);
    EXPECT_EQ(Queued().size(), 1u);
    zv::Time::SetTimeScale(1);
    // The event asked for during the pause is held, not lost: its second runs once the time scale
    // is 1 again, and 1.1 s covers it.
    Play(1.1);
    EXPECT_EQ(Queued().size(), 2u);
}

// A win asks for two events at once; they reach the queue in one commit (one sync), in order.
TEST_F(Remote, EventsSentInTheSameFrameAreOneCommit) {
    AddFirebase();
    Play(0.1);
    FireBaseManager::LogEvent("LEVEL_WIN_012");
    FireBaseManager::LogEvent("LEVEL_WIN_MODE_Mode0_LV_012");
    // The baseline is taken after both events were asked for and before the wait, so it counts
    // only what is written when the wait ends.
    int before = FireBaseManager::Queue()->Commits();
    Play(1.1);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"LEVEL_WIN_012", "LEVEL_WIN_MODE_Mode0_LV_012"}));
    EXPECT_EQ(FireBaseManager::Queue()->Commits(), before + 1);
    FireBaseManager::LogEvent("ADS_INTER");
    Play(1.1);
    // Still measured from the same baseline: one commit for the pair and one for this later event,
    // which makes two commits for three rows.
    EXPECT_EQ(FireBaseManager::Queue()->Commits(), before + 2);
}

TEST_F(Remote, WithTheClientNeverReadyAnEventIsHandedOverAfterAboutFiveSecondsAndNotKept) {
    // This has to come before AddFirebase, because the failed start and its error are expected as
    // soon as the component is added, with no frame in between.
    RemoteSettings::Current().analyticsEnabled = false;
    AddFirebase();
    EXPECT_FALSE(firebase->isReady);
    EXPECT_EQ(Errors({"Could not resolve all analytics dependencies"}), 1);
    FireBaseManager::LogEvent("RATE_CLICK");
    // A client that is ready would have taken the event after one second. Here 4.9 s pass without
    // a hand-over and 5.2 s are enough, which brackets the limit of about five.
    Play(4.9);
    EXPECT_EQ(Infos({"LOG EVENT:RATE_CLICK"}), 0);
    Play(0.3);
    EXPECT_EQ(Infos({"LOG EVENT:RATE_CLICK"}), 1);
    EXPECT_EQ(Infos({"collection is off", "RATE_CLICK"}), 1);
    EXPECT_FALSE(FireBaseManager::Queue());
    EXPECT_FALSE(std::filesystem::exists(dir.File("analytics.db")));
}

TEST_F(Remote, EventsAskedForBeforeTheComponentExistsWaitForIt) {
    FireBaseManager::LogEvent("LEVEL_0_001");
    FireBaseManager::LogEvent("LEVEL_WIN_001");
    // Time that passes without the component does not count towards the wait. After these 2 s and
    // the 0.5 s below the queue is still empty; 1.5 s after the component was added, both events
    // are there in the order they were asked for.
    Play(2);
    AddFirebase();
    Play(0.5);
    EXPECT_TRUE(Queued().empty());
    Play(1);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"LEVEL_0_001", "LEVEL_WIN_001"}));
}

TEST_F(Remote, EventsStillWaitingWhenTheGameQuitsAreQueued) {
    AddFirebase();
    Play(0.2);
    FireBaseManager::LogEvent("LEVEL_FAIL_003");
    FireBaseManager::LogEvent("REPLAY_LEVEL_003");
    // Only 0.3 s of the one-second wait have passed, so both events are still waiting when the
    // world goes and only the flush can put them in the queue.
    Play(0.3);
    EXPECT_TRUE(Queued().empty());
    world.reset(); // quitting destroys every component
    EXPECT_EQ(Queued(), (std::vector<std::string>{"LEVEL_FAIL_003", "REPLAY_LEVEL_003"}));
    EXPECT_EQ(Infos({"2 waiting events queued on quit"}), 1);
}

TEST_F(Remote, TheCollectorIsLeftAloneWithoutAUrlAndTheRowsWait) {
    AddFirebase();
    FireBaseManager::LogEvent("RATE_CLICK");
    // The event is queued after its first second; the rest of the 40 s gives an upload time to
    // happen, and the row must still be pending.
    Play(40);
    EXPECT_EQ(FireBaseManager::Queue()->PendingCount(), 1);
}

// Every event of the table against the code: each name the game sends is one of the table, and
// each event whose sender is built is sent from the file the table names. Senders still to be
// built are printed, so the list shows what is left.
TEST(AnalyticsEvents, EveryEventIsSentByItsSender) {
    struct Sender {
        const char* name; // the name, or the literal its rule starts with
        const char* file;
        // False turns a missing literal into a printed line instead of a failure, so the loss of a
        // sender is noticed only while its entry says true.
        bool built;       // the sender exists in the game today
    } table[] = {
        {"LEVEL_", "game/flow/GameController.cpp", true},
        {"LEVEL_WIN_", "game/flow/GameController.cpp", true},
        {"LEVEL_WIN_MODE_", "game/flow/GameController.cpp", true},
        {"LEVEL_FAIL_", "game/flow/GameController.cpp", true},
        {"LEVEL_SKIP_", "game/flow/GameController.cpp", true},
        {"REPLAY_LEVEL_", "game/flow/GameController.cpp", true},
        {"LOSEHEART_LEVEL_", "game/progress/HeartManager.cpp", true},
        {"HEARTPANEL_REWARD_GETHEART", "game/screens/HeartPanel.cpp", true},
        {"CHARACTER_UNLOCK_", "game/progress/PrefInfo.cpp", true},
        {"LEVEL_REPLAY_INGAME_", "game/screens/GameUI.cpp", false},
        {"LEVEL_REPLAY_INGAME_MODE_", "game/screens/GameUI.cpp", false},
        {"REWARDED_HINT_", "game/screens/GameUI.cpp", false},
        {"REWARDED_HINT_MODE_", "game/screens/GameUI.cpp", false},
        {"ADS_REWARD_SKIP_", "game/screens/GameUI.cpp", false},
        {"ADS_REWARD_SKIP_MODE_", "game/screens/GameUI.cpp", false},
        {"REWARDAD_SKIP_", "game/screens/HintPanel.cpp", false},
        {"LEVEL_REPLAY_WINGAME_", "game/screens/ResultPanel.cpp", false},
        {"ADS_REWARD_BONUSHINT", "game/screens/ResultPanel.cpp", false},
        {"REWARDAD_ENDGAMEMORELIVE", "game/screens/ResultPanelFail.cpp", false},
        {"REWARDED_SKIP_", "game/screens/ResultPanelFail.cpp", false},
        {"REWARDED_SKIP_ENDGAME_", "game/screens/ResultPanelFail.cpp", false},
        {"REWARDAD_SKIP_MODE_", "game/screens/ResultPanelFail.cpp", false},
        {"NEWCHALLENGEPANEL_", "game/screens/NewChallengePanel.cpp", false},
        {"Panel_LanguageOpen", "game/screens/LanguagePanel.cpp", false},
        {"Panel_LanguageSwitch_", "game/screens/LanguagePanel.cpp", false},
        {"RATE_CLICK", "game/screens/RatePanel.cpp", true},
        {"REWARDED_SHOP", "game/screens/CoinShopPanel.cpp", true},
        {"ADS_REWARD_UNLOCK_CHARACTER", "game/screens/SkinShopPanel.cpp", false},
        {"ADS_REWARD_FREECOIN_SHOP", "game/screens/SkinShopPanel.cpp", false},
        {"SpinPanel_FreeSpin", "game/rewards/SpinPanel.cpp", false},
        {"SpinPanel_AdSpin", "game/rewards/SpinPanel.cpp", false},
        {"SpinPanel_DoubleReward", "game/rewards/SpinPanel.cpp", false},
        {"REWARD_ADS_SPIN", "game/rewards/OldSpinPanel.cpp", false},
        {"ADS_REWARD_DAILY", "game/rewards/DailyGiftPanel.cpp", false},
        {"ADS_INTER", "game/services/MasterAdsController.cpp", false},
        {"OFFLINE_AD_SHOW", "game/services/AdInterPanel.cpp", false},
        {"OFFLINE_AD_CLICK", "game/services/AdInterPanel.cpp", false},
        {"ADS_INTER_FAILED", "game/services/AdmobManager.cpp", false},
        {"ADS_REWARDED_FAILED", "game/services/AdmobManager.cpp", false},
        {"CLICK_NOTIFICATION_", "game/services/LocalNotificationManager.cpp", true},
    };
    auto read = [](const std::string& file) {
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::map<std::string, std::string> sources; // file -> text
    // Keys are relative to the source directory, such as "game/flow/GameController.cpp", to match
    // the table's file column. Only .cpp files are read, so a name sent from a header is not seen.
    for (auto& e : std::filesystem::recursive_directory_iterator(std::string(ZAVUZ_SOURCE_DIR) + "/game"))
        if (e.path().extension() == ".cpp")
            sources[std::filesystem::relative(e.path(), ZAVUZ_SOURCE_DIR).string()] = read(e.path().string());

    // Each literal the game hands to LogEvent is one of the table.
    std::regex sent(R"re(LogEvent\("([A-Za-z0-9_]*)")re");
    for (auto& [file, text] : sources)
        for (std::sregex_iterator it(text.begin(), text.end(), sent), end; it != end; ++it) {
            // For a call such as LogEvent("LEVEL_WIN_" + level) this is the literal part,
            // LEVEL_WIN_. A call whose argument does not start with a literal is not matched by
            // the pattern.
            std::string name = (*it)[1];
            bool known = false;
            // Whole names are compared, not prefixes, so a new literal needs its own entry even if
            // it begins like an existing one.
            for (auto& s : table) known |= name == s.name;
            EXPECT_TRUE(known) << file << " sends \"" << name << "\", which the event table does not have";
        }
    for (const Sender& s : table) {
        // The quotes on both sides keep one name from matching inside a longer one: "ADS_INTER" is
        // not found in "ADS_INTER_FAILED".
        std::string literal = "\"" + std::string(s.name) + "\"";
        // count() comes first so that operator[] does not add an empty entry for a file that was
        // not read. The literal may stand anywhere in the file, so a name that reaches LogEvent
        // through a variable counts as well.
        bool sends = sources.count(s.file) && sources[s.file].find(literal) != std::string::npos;
        if (s.built) EXPECT_TRUE(sends) << s.file << " does not send " << literal;
        else if (!sends) std::printf("still to be sent: %s by %s\n", s.name, s.file);
    }
}

} // namespace
} // namespace rctest
