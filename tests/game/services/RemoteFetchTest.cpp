// The remote configuration fetched over HTTP from servers of the test's own on loopback, and the
// analytics collector.
#include "RemoteKit.h"

#include "engine/net/NetPolicy.h"
#include "engine/net/ServiceSettings.h"
#include "engine/net/Network.h"
#include "game/progress/PrefKeys.h"
#include "tests/LoopbackServer.h"

namespace rctest {
namespace {

// Holds all six keys, one of them as a JSON number where the others are strings, plus a key nobody
// knows, to cover both spellings and the warning.
constexpr const char* kDocument = R"({"AdSetting_time_reward2": "20", "AdSetting_time_normal2": "30,40,50,60,70",
    "AdSetting_play2": "4,3,3,2,2", "AdSetting_level2": "2,10,30,50,90", "level_show_rate": 8,
    "HeartRegenRate": "20-1,60-2,1000-4", "unknown_key": "ignored"})";

// Adds a network and a set of stored values to the common fixture. These values differ from those
// in kDocument, so a test can tell which of the two is in force.
struct Fetch : Remote {
    void SetUp() override {
        Remote::SetUp();
        zv::NetPolicy::Set(zv::Outbound::LoopbackOnly);
        // The step matches the sixtieth of a second by which Play moves each frame. The subsystem
        // joins the world before the facade that fetches through it.
        world->AddSubsystem(std::make_unique<zv::NetSubsystem>(1.0 / 60.0));
        // What an earlier run stored.
        PrefKeys::AdSettingTimeReward.Set(11);
        PrefKeys::AdSettingPlay.SetText("5,5,5,5,5");
        // LevelShowRate is left unset, so its mere presence later shows that a document was
        // applied.
        PrefKeys::HeartRegenRate.Set("40-2,1000-7");
    }
    void Run(const std::string& url, double seconds = 2) {
        // The URL is set before the facade is created, because the fetch is started from there.
        RemoteSettings::Current().remoteConfigUrl = url;
        AddFirebase();
        Play(seconds);
    }
    void ExpectEarlierValues() {
        EXPECT_EQ(PrefKeys::AdSettingTimeReward.Get(), 11);
        EXPECT_EQ(PrefKeys::AdSettingPlay.Text(), "5,5,5,5,5");
        EXPECT_FALSE(PrefKeys::LevelShowRate.Has());
        // SetUp wrote this table to the prefs only; finding it in the static shows that starting
        // the facade restored it.
        EXPECT_EQ(HeartManager::REFILL_TIMES, "40-2,1000-7");
    }
};

TEST_F(Fetch, ADocumentFromTheServerAppliesItsKeys) {
    zvtest::LoopbackServer server(kDocument);
    Run(server.Url("/config.json"));
    EXPECT_EQ(server.Requests(), 1);
    EXPECT_TRUE(firebase->check);
    EXPECT_EQ(firebase->result, FireBaseManager::Success);
    EXPECT_EQ(PrefKeys::AdSettingTimeReward.Get(), 20);
    EXPECT_EQ(PrefKeys::AdSettingPlay.Text(), "4,3,3,2,2");
    EXPECT_EQ(PrefKeys::LevelShowRate.Get(), 8);
    EXPECT_EQ(HeartManager::REFILL_TIMES, "20-1,60-2,1000-4");
    EXPECT_EQ(log.Count(zv::LogLevel::Warning, {"unknown key", "unknown_key"}), 1);
    // Once a run.
    Play(2);
    // Two more seconds of frames bring no second request.
    EXPECT_EQ(server.Requests(), 1);
}

TEST_F(Fetch, AFailedFetchLeavesTheStoredValues) {
    // The two error statuses carry a perfectly good document, so the status alone makes them fail.
    // The oversized body has 70 times 1024 digits, past the limit of 64 times 1024 bytes.
    struct Case {
        const char* what;
        std::string body;
        int status;
        bool silent;
    } cases[] = {
        {"404", kDocument, 404, false},
        {"500", kDocument, 500, false},
        {"timeout", "", 200, true},
        {"past 64 KiB", "{\"level_show_rate\": \"" + std::string(70 * 1024, '7') + "\"}", 200, false},
        {"not an object", "[1, 2, 3]", 200, false},
        {"not JSON", "<html>captive portal</html>", 200, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<zv::World>();
        world->AddSubsystem(std::make_unique<zv::NetSubsystem>(1.0 / 60.0));
        // The facade's state is static and allows one fetch a run, so it is reset along with the
        // world to make each case a new run. The prefs are kept: a value wrongly written by one
        // case would also fail the cases after it.
        FireBaseManager::ResetService();
        HeartManager::REFILL_TIMES = HeartManager::kBuiltInRefillTimes;
        // Well under the 1.5 seconds played below, so the server that never answers is given up on
        // within its case.
        RemoteSettings::Current().totalTimeout = 0.5;
        zvtest::LoopbackServer server(c.body, c.silent, c.status);
        Run(server.Url("/config.json"), 1.5);
        EXPECT_FALSE(firebase->check);
        EXPECT_EQ(firebase->result, FireBaseManager::Failure);
        EXPECT_EQ(world->CountSequences(firebase), 0) << "no wait for the fetch polls on after it failed";
        ExpectEarlierValues();
        // The world goes before the server, which is destroyed at the end of this pass, so no
        // request is left open towards it.
        world.reset();
    }
    EXPECT_EQ(log.Count(zv::LogLevel::Info, {"FAIL TO LOAD"}), 6);
}

TEST_F(Fetch, AMalformedListOrABadLivesTableLeavesTheirStoredValues) {
    // The list has two entries, too few, and the bounds of the table fall from 100 to 50. The
    // third value is fine and is applied despite its neighbours.
    zvtest::LoopbackServer server(R"({"AdSetting_play2": "4,3", "HeartRegenRate": "100-5,50-1", "AdSetting_time_reward2": 30})");
    Run(server.Url("/config.json"));
    EXPECT_EQ(PrefKeys::AdSettingPlay.Text(), "5,5,5,5,5");
    EXPECT_EQ(HeartManager::REFILL_TIMES, "40-2,1000-7");
    EXPECT_EQ(PrefKeys::HeartRegenRate.Get(), "40-2,1000-7");
    EXPECT_EQ(PrefKeys::AdSettingTimeReward.Get(), 30);
}

TEST_F(Fetch, ARunWithoutAFetchKeepsTheEarlierValues) {
    Run("");
    EXPECT_EQ(log.Count(zv::LogLevel::Info, {"no URL in the services settings; nothing fetched"}), 1);
    EXPECT_EQ(world->CountSequences(firebase), 0) << "no wait for a fetch that never comes";
    // The stored lives table is in force here too, so restoring it does not wait for a fetch.
    ExpectEarlierValues();
}

TEST_F(Fetch, PlainHttpOffLoopbackAndOtherSchemesAreRefusedAsTheSettingsLoad) {
    zv::Json json = {{"remoteConfig", {{"url", "http://config.example/c.json"}}},
                     {"analytics", {{"collector", "ftp://127.0.0.1/x"}}},
                     {"share", {{"link", "https://zavuz.example.org/get"}}}};
    // A refused address is logged as an error and left blank; loading goes on, so the share link
    // beside it is still taken.
    RemoteSettings s = RemoteSettings::FromServices(zv::ServiceSettings::FromJson(json));
    EXPECT_EQ(s.remoteConfigUrl, "");
    EXPECT_EQ(s.collectorUrl, "");
    EXPECT_EQ(s.shareLink, "https://zavuz.example.org/get");
    EXPECT_EQ(Errors({"remoteConfig.url", "refused"}), 1);
    EXPECT_EQ(Errors({"analytics.collector", "refused"}), 1);
    // The shipped settings fetch nothing and collect into the queue only.
    zv::ServiceSettings shipped = zv::ServiceSettings::Load(zv::Assets::FilePath("services/services"), "");
    RemoteSettings d = RemoteSettings::FromServices(shipped);
    EXPECT_EQ(d.remoteConfigUrl, "");
    EXPECT_EQ(d.collectorUrl, "");
    EXPECT_TRUE(d.analyticsEnabled);
    EXPECT_EQ(d.shareLink, "https://zavuz.example/play");
}

TEST_F(Fetch, TheCollectorMarksRowsOnlyOnA2xxAnswer) {
    // Answers with 503, so the rows sent to it were received but must stay pending for another
    // try.
    zvtest::LoopbackServer refusing("no", false, 503);
    RemoteSettings::Current().collectorUrl = refusing.Url("/collect");
    RemoteSettings::Current().collectorInterval = 5;
    AddFirebase();
    FireBaseManager::LogEvent("LEVEL_0_001");
    FireBaseManager::LogEvent("LEVEL_WIN_001");
    // Half the interval is enough for a first attempt, which the request count below confirms.
    Play(2.5);
    EXPECT_EQ(FireBaseManager::Queue()->PendingCount(), 2);
    EXPECT_GE(refusing.Requests(), 1);
    EXPECT_EQ(FireBaseManager::Queue()->PendingCount(), 2);

    zvtest::LoopbackServer collector("ok");
    // The facade is already running and is not started again: the new address is picked up at the
    // next send.
    RemoteSettings::Current().collectorUrl = collector.Url("/collect");
    // Longer than the five-second interval, so a further send is bound to fall within it.
    Play(6);
    EXPECT_EQ(FireBaseManager::Queue()->PendingCount(), 0);
    auto got = collector.Received();
    ASSERT_GE(got.size(), 1u);
    EXPECT_EQ(got[0].rfind("POST /collect ", 0), 0u);
    EXPECT_NE(got[0].find("Content-Type: application/x-ndjson"), std::string::npos);
    // Both events are looked for in the first request: waiting rows travel together in one body,
    // one JSON object to a line.
    EXPECT_NE(got[0].find("\"name\":\"LEVEL_0_001\""), std::string::npos);
    EXPECT_NE(got[0].find("\"name\":\"LEVEL_WIN_001\""), std::string::npos);
}

} // namespace
} // namespace rctest
