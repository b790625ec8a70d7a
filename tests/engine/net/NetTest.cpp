// The network layer against servers of our own on loopback: the outbound policy, the settings
// file, HTTP with byte counts and time limits, and the ping.
#include "engine/core/Log.h"
#include "engine/net/Http.h"
#include "engine/net/NetPolicy.h"
#include "engine/net/Ping.h"
#include "engine/net/ServiceSettings.h"
#include "tests/LoopbackServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>

using namespace zv;

namespace {

// Polls until the request is done; the client waits on the sockets, so this does not spin.
void Finish(HttpClient& c, const std::shared_ptr<HttpRequest>& r, double limitSeconds = 10) {
    // Uses the steady clock, so a change of the system time cannot stretch or cut the wait.
    // Reaching the limit is not reported here, so callers check IsDone() before they trust the
    // result.
    auto start = std::chrono::steady_clock::now();
    while (!r->IsDone() && std::chrono::steady_clock::now() - start < std::chrono::duration<double>(limitSeconds))
        c.Poll(0.05);
}

// Collects log lines for as long as it lives. The hook holds this object's address, so it must
// stay where it was created and must not be copied.
struct LogWatch {
    std::vector<std::string> lines;
    // Members are initialised in order of declaration, so the vector above already exists when the
    // hook is registered.
    int id = Log::AddHook([this](LogLevel, std::string_view m) { lines.emplace_back(m); });
    ~LogWatch() { Log::RemoveHook(id); }
    // Counts lines that contain the text; a line with several matches still counts once.
    int Count(const std::string& part) const {
        int n = 0;
        for (auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
};

} // namespace

TEST(NetPolicy, OnlyLoopbackTargetsPassAndEachRefusalIsLoggedOnce) {
    NetPolicy::Set(Outbound::LoopbackOnly);
    // Refusals are logged once per target, so what earlier tests caused has to be forgotten first.
    NetPolicy::ResetLog();
    struct Case {
        const char* host;
        bool allowed;
    } cases[] = {{"127.0.0.1", true}, {"127.0.0.2", true}, {"127.255.0.9", true}, {"::1", true}, {"[::1]", true},
                 {"::ffff:127.0.0.1", true}, {"localhost", true}, {"8.8.8.8", false}, {"128.0.0.1", false},
                 {"10.0.0.1", false}, {"example.com", false}, {"localhost.example.com", false}, {"::2", false},
                 {"", false}};
    for (auto& c : cases) EXPECT_EQ(NetPolicy::Allows(c.host, "a test"), c.allowed) << c.host;
    // Created after the table has run, and the address below is not in that table, so its first
    // refusal falls inside the watch.
    LogWatch log;
    EXPECT_FALSE(NetPolicy::Allows("9.9.9.9", "a test"));
    EXPECT_FALSE(NetPolicy::Allows("9.9.9.9", "a test"));
    EXPECT_EQ(log.Count("9.9.9.9"), 1);
    NetPolicy::Set(Outbound::Any);
    EXPECT_TRUE(NetPolicy::Allows("9.9.9.9", "a test"));
    // The policy is shared by the process, so the strict setting is put back at once.
    NetPolicy::Set(Outbound::LoopbackOnly);
    Outbound o;
    EXPECT_TRUE(NetPolicy::Parse("any", o));
    EXPECT_FALSE(NetPolicy::Parse("everything", o));
    EXPECT_EQ(NetPolicy::HostOf("https://[::1]:8443/x"), "::1");
    // The part before the @ is user information, not the host. Taking it for the host would judge
    // the wrong target.
    EXPECT_EQ(NetPolicy::HostOf("http://user@8.8.8.8/"), "8.8.8.8");
}

TEST(ServiceSettings, OverrideMergesFieldByFieldAndBadInputFallsBack) {
    auto dir = std::filesystem::temp_directory_path() / ("zv-settings-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "shipped.json") << R"({"outbound": "loopback-only", "probeTimeout": 5,
        "ads": {"fillRate": 1, "seed": 7}, "hosts": ["127.0.0.1"]})";
    // Holds one good value, one of the wrong kind and one out of range. Each field is judged by
    // itself, so the bad ones must not cost the good one.
    std::ofstream(dir / "override.json") << R"({"ads": {"fillRate": 0.25, "rewardedCountdown": "long"}, "probeTimeout": -3})";
    std::ofstream(dir / "broken.json") << R"({"ads": {"fillRate": 0)";

    // Opened before loading, so that complaints are caught whether they come from the load or from
    // a later read.
    LogWatch log;
    ServiceSettings s = ServiceSettings::Load((dir / "shipped.json").string(), (dir / "override.json").string());
    EXPECT_DOUBLE_EQ(s.Number("ads.fillRate", 1), 0.25);  // overridden
    EXPECT_DOUBLE_EQ(s.Number("ads.seed", 0), 7);         // kept from the shipped file
    EXPECT_DOUBLE_EQ(s.Number("ads.rewardedCountdown", 15), 15); // wrong kind: default, logged
    // The last two arguments are the accepted range: -3 lies below 0.001, so the default 5 is
    // returned.
    EXPECT_DOUBLE_EQ(s.Number("probeTimeout", 5, 0.001, 60), 5); // out of range: default, logged
    EXPECT_EQ(s.String("outbound", "any"), "loopback-only");
    EXPECT_EQ(s.Strings("hosts", {}), std::vector<std::string>{"127.0.0.1"});
    EXPECT_EQ(s.String("missing", "fallback"), "fallback");
    EXPECT_GE(log.Count("ads.rewardedCountdown"), 1);
    EXPECT_GE(log.Count("probeTimeout"), 1);

    ServiceSettings b = ServiceSettings::Load((dir / "shipped.json").string(), (dir / "broken.json").string());
    // The 1 comes from the shipped file. A half-read override would give 0, and a lost shipped
    // file the default 0.5.
    EXPECT_DOUBLE_EQ(b.Number("ads.fillRate", 0.5), 1); // the broken override is ignored whole
    EXPECT_EQ(log.Count("ignored whole"), 1);
    std::filesystem::remove_all(dir);
}

TEST(Http, CountsTheBodyOfALoopbackServer) {
    zvtest::LoopbackServer server("0123456789");
    HttpClient client;
    auto r = client.Get(server.Url("/probe"), 5);
    Finish(client, r);
    ASSERT_TRUE(r->IsDone());
    EXPECT_EQ(r->Error(), "");
    EXPECT_EQ(r->Status(), 200);
    // Ten is the length of the body alone; the response headers are not counted.
    EXPECT_EQ(r->BytesReceived(), 10);
    EXPECT_EQ(client.InFlight(), 0);
}

TEST(Http, AStalledServerIsCutOffByTheTotalTimeLimit) {
    zvtest::LoopbackServer silent("", true);
    HttpClient client;
    auto start = std::chrono::steady_clock::now();
    // The limit is 0.3 s while Finish would wait 5 s, so it is the client's own limit that has to
    // end the request.
    auto r = client.Get(silent.Url(), 0.3);
    Finish(client, r, 5);
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(r->IsDone());
    EXPECT_TRUE(r->TimedOut());
    EXPECT_EQ(r->BytesReceived(), 0);
    EXPECT_LT(took, 3.0); // held by the limit, nowhere near forever
    // The request did reach the server, so the time ran out while waiting for the answer and not
    // while connecting.
    EXPECT_EQ(silent.Requests(), 1);
}

TEST(Http, RefusedTargetsAreDoneAtOnceAndNeverSent) {
    NetPolicy::Set(Outbound::LoopbackOnly);
    HttpClient client;
    struct Case {
        const char* url;
        const char* error;
    } cases[] = {{"https://8.8.8.8/", "refused by policy"},
                 {"http://example.com/", "refused by policy"},
                 {"ftp://127.0.0.1/", "not an http(s) URL"},
                 {"file:///etc/passwd", "not an http(s) URL"}};
    for (auto& c : cases) {
        auto r = client.Get(c.url, 5);
        EXPECT_TRUE(r->IsDone()) << c.url;
        EXPECT_EQ(r->Error(), c.error) << c.url;
        EXPECT_EQ(client.InFlight(), 0) << c.url;
    }
}

TEST(Http, AnHttpsProbeOfAPlainServerFailsWithoutBytes) {
    // TLS verification is on: a server that cannot speak TLS gives nothing, not a pass.
    zvtest::LoopbackServer server("plain");
    HttpClient client;
    auto r = client.Get("https://127.0.0.1:" + std::to_string(server.Port()) + "/", 2);
    Finish(client, r);
    ASSERT_TRUE(r->IsDone());
    EXPECT_NE(r->Error(), "");
    EXPECT_EQ(r->BytesReceived(), 0);
}

TEST(Ping, ALoopbackHostAnswersAndOthersAreRefused) {
    zvtest::LoopbackServer server;
    Ping ping("127.0.0.1", server.Port());
    auto start = std::chrono::steady_clock::now();
    while (!ping.IsDone() && !ping.Failed() && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) ping.Poll();
    EXPECT_TRUE(ping.IsDone());
    EXPECT_GE(ping.Time(), 0);
    EXPECT_EQ(ping.Method(), Ping::IcmpAvailable() ? PingMethod::Icmp : PingMethod::TcpConnect);

    NetPolicy::Set(Outbound::LoopbackOnly);
    Ping far("1.1.1.1", 80);
    far.Poll();
    EXPECT_FALSE(far.IsDone());
    EXPECT_TRUE(far.Failed());
    EXPECT_EQ(far.Method(), PingMethod::None); // no socket was opened

    Ping name("dns.example", 80);
    EXPECT_TRUE(name.Failed());
}
