// The remote configuration document: parsing, the checks of each key, the order they apply in.
#include "RemoteKit.h"

#include "game/progress/PrefKeys.h"

namespace rctest {
namespace {

using Values = std::map<std::string, std::string>;

// Log lines and the callback feed one list, which is what lets a test check where the rule load
// falls among the keys.
struct Applied : Remote {
    std::vector<std::string> order; // what happened, in order: stored keys and "LoadRule"
    bool Run(const Values& v) {
        // The prefixes must match the logged text to the letter, including the space before the
        // colon in the last one; a changed log line would drop its key from the order.
        int hook = zv::Log::AddHook([this](zv::LogLevel, std::string_view t) {
            for (const char* k : {"AdSetting_time_reward:", "AdSetting_time_normal:", "AdSetting_play:", "AdSetting_level:",
                                  "level_show_rate:", "HeartRegenRate :"})
                if (t.rfind(k, 0) == 0) order.push_back(std::string(k));
        });
        bool whole = RemoteConfig::Apply(v, [this] { order.push_back("LoadRule"); });
        // The hook holds this fixture's pointer, so it has to go before the fixture does; left in
        // place, later log lines would write into a destroyed list.
        zv::Log::RemoveHook(hook);
        return whole;
    }
};

// Six values that pass their checks. Tests copy the map and spoil one entry, so a difference in
// the outcome comes from that entry alone.
const Values kGood = {{"AdSetting_time_reward2", "20"},   {"AdSetting_time_normal2", "30,40,50,60,70"},
                      {"AdSetting_play2", "4,3,3,2,2"},    {"AdSetting_level2", "2,10,30,50,90"},
                      {"level_show_rate", "8"},            {"HeartRegenRate", "20-1,60-2,1000-4"}};

TEST_F(Applied, ADocumentAppliesEveryKeyInOrder) {
    EXPECT_TRUE(Run(kGood));
    // Seven steps: the rule load comes after the five ad and rating keys and before the lives
    // table.
    EXPECT_EQ(order, (std::vector<std::string>{"AdSetting_time_reward:", "AdSetting_time_normal:", "AdSetting_play:",
                                               "AdSetting_level:", "level_show_rate:", "LoadRule", "HeartRegenRate :"}));
    EXPECT_EQ(PrefKeys::AdSettingTimeReward.Get(), 20);
    EXPECT_EQ(PrefKeys::AdSettingTimeNormal.Text(), "30,40,50,60,70");
    EXPECT_EQ(PrefKeys::AdSettingPlay.Text(), "4,3,3,2,2");
    EXPECT_EQ(PrefKeys::AdSettingLevel.Text(), "2,10,30,50,90");
    EXPECT_EQ(PrefKeys::LevelShowRate.Get(), 5 + 3);
    EXPECT_EQ(PrefKeys::HeartRegenRate.Get(), "20-1,60-2,1000-4");
    // The lives table lands in two places, the stored key for later runs and the static the
    // running game reads.
    EXPECT_EQ(HeartManager::REFILL_TIMES, "20-1,60-2,1000-4");
}

TEST_F(Applied, AnEmptyValueLeavesTheStoredOne) {
    PrefKeys::AdSettingPlay.SetText("5,5,5,5,5");
    Values v = kGood;
    v["AdSetting_play2"] = "";
    v.erase("AdSetting_level2");
    // Neither a blank entry nor a missing one counts as a failure: Apply still returns true and
    // goes on to the keys behind it.
    EXPECT_TRUE(Run(v));
    EXPECT_EQ(PrefKeys::AdSettingPlay.Text(), "5,5,5,5,5");
    EXPECT_FALSE(PrefKeys::AdSettingLevel.Has());
    EXPECT_EQ(PrefKeys::LevelShowRate.Get(), 8);
}

// Text that is no integer stops the whole sequence and makes Apply return false, unlike a refused
// value, which costs just its own key.
TEST_F(Applied, AnIntegerThatIsNotANumberEndsTheSequence) {
    // A table that is neither the built-in one nor the document's, so that either of them being
    // written would show.
    HeartManager::REFILL_TIMES = "10-2,1000-9";
    Values v = kGood;
    v["level_show_rate"] = "abc";
    EXPECT_FALSE(Run(v));
    // The failing key's own line is logged before the stop, so it is the last entry.
    EXPECT_EQ(order.back(), "level_show_rate:"); // no LoadRule, no lives table
    EXPECT_EQ(HeartManager::REFILL_TIMES, "10-2,1000-9");
    EXPECT_FALSE(PrefKeys::HeartRegenRate.Has());
    EXPECT_EQ(PrefKeys::AdSettingTimeReward.Get(), 20); // the keys before it stay applied
    EXPECT_EQ(Errors({"level_show_rate", "abc", "not a number"}), 1);

    order.clear();
    v = kGood;
    // Exponent notation is not read as an integer. As this is the first key, nothing after it
    // runs.
    v["AdSetting_time_reward2"] = "1e3";
    EXPECT_FALSE(Run(v));
    EXPECT_EQ(order, std::vector<std::string>{"AdSetting_time_reward:"});
}

TEST_F(Applied, ARefusedValueIsSkippedAndTheRestStillApplies) {
    // One spoiled key per case: numbers out of bounds, lists with too few entries, non-numbers,
    // negatives, blanks or gaps, and lives tables with zero minutes or falling bounds.
    struct Case {
        const char* key;
        const char* value;
    } cases[] = {
        {"AdSetting_time_reward2", "3601"},     {"level_show_rate", "100001"},      {"AdSetting_time_normal2", "45,45,50"},
        {"AdSetting_time_normal2", "45,x,50,55"}, {"AdSetting_play2", "-1,2,2,2"},   {"AdSetting_level2", "3,15,35,60,100001"},
        {"AdSetting_play2", "3, 2,2,2"},        {"AdSetting_level2", "3,15,,60"},  {"AdSetting_play2", "!"},
        {"HeartRegenRate", "50-0"},             {"HeartRegenRate", "abc"},          {"HeartRegenRate", "100-1,50-3"},
        // Plain digits past an int: a number out of bounds (refused), not a non-number (the end).
        {"level_show_rate", "99999999999"},     {"AdSetting_time_reward2", "18446744073709551615"},
    };
    for (const Case& c : cases) {
        // Fresh prefs for each case: without them a value stored by an earlier case would make the
        // refused key look accepted.
        zv::Prefs::Set(zv::PrefsStore::OpenInMemory());
        HeartManager::REFILL_TIMES = HeartManager::kBuiltInRefillTimes;
        order.clear();
        Values v = kGood;
        v[c.key] = c.value;
        // Apply returns true even though a value was refused, since the sequence reached its end.
        EXPECT_TRUE(Run(v)) << c.key << " " << c.value;
        const RemoteConfig::Key* k = nullptr;
        // The case names the key as the document spells it; the lookup gives the name it is stored
        // under, which the prefs are asked for.
        for (auto& key : RemoteConfig::Keys())
            if (std::string(key.remote) == c.key) k = &key;
        ASSERT_TRUE(k);
        EXPECT_FALSE(zv::Prefs::Get().HasKey(k->stored)) << c.key << " " << c.value << " was stored";
        // Still seven: a refused key logs its line like an accepted one, and the rule load is not
        // skipped.
        EXPECT_EQ(order.size(), 7u) << c.key << " " << c.value;
        // Everything else of the document arrived.
        for (auto& key : RemoteConfig::Keys())
            if (std::string(key.remote) != c.key) {
                EXPECT_TRUE(zv::Prefs::Get().HasKey(key.stored)) << key.stored;
            }
        if (std::string(c.key) == "HeartRegenRate") {
            // A refused table must leave the running game's table alone as well as the stored one.
            EXPECT_EQ(HeartManager::REFILL_TIMES, HeartManager::kBuiltInRefillTimes);
        }
    }
}

// A table is a comma-separated list of bound-minutes pairs, so 50-1,100-3 gives one minute up to
// the bound 50 and three up to 100. One bad pair refuses the whole table.
TEST(LivesTable, TheWholeTableIsChecked) {
    struct Case {
        std::string table;
        bool ok;
    } cases[] = {
        {"50-1,100-3,200-5,300-10,1000-15", true},
        {"1000-15", true},
        {"10-1,10-2", true},            // equal bounds are not decreasing
        {"0-1440", true},               // a day
        {"0-1440.5", false},            // past a day
        {"50-0", false},                // no minutes
        {"50--3", false},
        {"100-1,50-3", false},          // bounds go down
        {"", false},
        {"50-1,", false},
        {"50", false},
        {"x-1", false},
        {"50-nan", false},
        {"50-inf", false},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_EQ(RemoteConfig::CheckLivesTable(c.table, why), c.ok) << c.table << ": " << why;
    }
    std::string twenty, twentyOne;
    for (int i = 1; i <= 21; ++i) {
        // Pairs run 10-1, 20-2 and so on, with rising bounds and valid minutes, so the two tables
        // differ in nothing but their length: 20 pairs pass and 21 do not.
        std::string pair = std::to_string(i * 10) + "-" + std::to_string(i);
        if (i <= 20) twenty += (i > 1 ? "," : "") + pair;
        twentyOne += (i > 1 ? "," : "") + pair;
    }
    std::string why;
    EXPECT_TRUE(RemoteConfig::CheckLivesTable(twenty, why)) << why;
    EXPECT_FALSE(RemoteConfig::CheckLivesTable(twentyOne, why));
}

TEST_F(Remote, ParsingKeepsKnownKeysAndLogsUnknownOnesOnce) {
    Values v;
    std::string error;
    ASSERT_TRUE(RemoteConfig::ParseDocument(
        R"({"AdSetting_time_reward2": 25, "level_show_rate": "7", "AdSetting_play2": true,
            "HeartRegenRate": 1.5, "promo_url": "https://x.example/", "AdSetting_level2": null})",
        v, error));
    // A JSON integer becomes its digits as text, so 25 and "25" look the same to the checks that
    // follow.
    EXPECT_EQ(v["AdSetting_time_reward2"], "25");
    EXPECT_EQ(v["level_show_rate"], "7");
    EXPECT_EQ(v["AdSetting_play2"], "!");   // a kind no key takes: refused by its check
    EXPECT_EQ(v["HeartRegenRate"], "!");
    EXPECT_EQ(v["AdSetting_level2"], "!");
    // count is used here because operator[] would insert the very key whose absence is being
    // checked.
    EXPECT_FALSE(v.count("promo_url"));
    ASSERT_TRUE(RemoteConfig::ParseDocument(R"({"promo_url": 1})", v, error));
    // Two documents named this key and one warning came of it. The fixture's ResetLog clears that
    // memory, so the count does not depend on the tests run before.
    EXPECT_EQ(log.Count(zv::LogLevel::Warning, {"unknown key", "promo_url"}), 1);
    // The top level must be a complete JSON object; an array, a bare string and cut-off text all
    // fail.
    for (const char* bad : {"", "[1,2]", "\"text\"", "{\"a\":", "nul"}) EXPECT_FALSE(RemoteConfig::ParseDocument(bad, v, error)) << bad;
}

// Keeps the shipped defaults file and the code in step: a key added, renamed or moved in one of
// them alone fails here.
TEST_F(Remote, TheDefaultsFileListsTheSixKeysInOrderWithTheLocalDefaults) {
    zv::Json doc;
    std::string error;
    ASSERT_TRUE(zv::Assets::ReadJson(zv::Assets::FilePath("services/remote_config_defaults"), doc, &error)) << error;
    const auto& keys = RemoteConfig::Keys();
    ASSERT_EQ(doc["keys"].size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(doc["keys"][i]["key"], keys[i].remote);
        EXPECT_EQ(doc["keys"][i]["storedAs"], keys[i].stored);
    }
    // The fixed indexes rest on the order checked in the loop above, so a reordered table has to
    // be changed here too.
    EXPECT_EQ(doc["keys"][0]["default"], PrefKeys::AdSettingTimeReward.fallback);
    EXPECT_EQ(doc["keys"][1]["default"], PrefKeys::AdSettingTimeNormal.fallback);
    EXPECT_EQ(doc["keys"][2]["default"], PrefKeys::AdSettingPlay.fallback);
    EXPECT_EQ(doc["keys"][3]["default"], PrefKeys::AdSettingLevel.fallback);
    EXPECT_EQ(doc["keys"][4]["default"], PrefKeys::LevelShowRate.fallback);
    EXPECT_EQ(doc["keys"][5]["default"], HeartManager::kBuiltInRefillTimes);
    EXPECT_EQ(RemoteConfig::Accepted().size(), 6u);
}

TEST_F(Remote, ALivesTableFromAnEarlierFetchIsInForceNextRun) {
    PrefKeys::HeartRegenRate.Set("30-2,1000-6");
    // Stands in for the start of a new run, in which the stored table is copied into the static
    // the game reads.
    RemoteConfig::RestoreLivesTable();
    EXPECT_EQ(HeartManager::REFILL_TIMES, "30-2,1000-6");
    // Back to the built-in table first; otherwise the one restored above would still be there and
    // hide whether the refused one had changed anything.
    HeartManager::REFILL_TIMES = HeartManager::kBuiltInRefillTimes;
    // Zero minutes fail the check. A stored table is checked again on restore, not taken as it is.
    PrefKeys::HeartRegenRate.Set("30-0");
    RemoteConfig::RestoreLivesTable();
    EXPECT_EQ(HeartManager::REFILL_TIMES, HeartManager::kBuiltInRefillTimes);
    EXPECT_EQ(Errors({"stored lives table", "refused"}), 1);
}

TEST(RemoteUrls, OnlyHttpsOrLoopbackHttp) {
    // Plain HTTP passes for the loopback hosts alone, with or without a port. The host is compared
    // whole, so a name that merely begins with a loopback address is refused, as are URLs with a
    // user name, a blank or no host.
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://config.example/zavuz.json", true}, {"http://127.0.0.1:8080/c.json", true}, {"http://localhost/c", true},
        {"http://[::1]:9/c", true},                  {"http://config.example/c.json", false}, {"ftp://127.0.0.1/c", false},
        {"file:///etc/passwd", false},               {"https://user:pw@config.example/", false},
        {"https://config.example/a b", false},       {"https:///nohost", false},             {"config.example/c", false},
        {"http://127.0.0.1.evil.example/", false},
    };
    for (auto& c : cases) {
        std::string why;
        EXPECT_EQ(RemoteSettings::CheckUrl(c.url, why), c.ok) << c.url << ": " << why;
    }
    // Share links need HTTPS and a host from the accepted domains. Names that only begin or end
    // with the letters of an accepted domain do not pass, so the match has to respect the dots.
    for (auto [link, ok] : std::vector<std::pair<const char*, bool>>{{"https://zavuz.example/play", true},
                                                                     {"https://example.com/zavuz", true},
                                                                     {"http://zavuz.example/play", false},
                                                                     {"https://zavuz.example.evil.com/", false},
                                                                     {"https://notexample.com/", false}}) {
        std::string why;
        EXPECT_EQ(RemoteSettings::CheckShareLink(link, why), ok) << link;
    }
}

} // namespace
} // namespace rctest
