// The services on the real binary, reached the way a player reaches them: a rewarded video from the
// lives dialog that plays through its countdown and pays one life, the house ad on screen in a
// capture, and the interstitial schedule over a session of three games.
#include "Run.h"
#include "RecordKit.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <functional>
#include <sstream>

namespace {

using e2e::Count;
using e2e::WriteRecord;

const char* kClock = "2026-06-01 12:00:00";

int ReadInt(const std::string& dir, const std::string& key, int fallback) {
    std::string err;
    auto store = zv::PrefsStore::Open(dir + "/player.db", &err);
    return store ? store->GetInt(key, fallback) : -999;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

e2e::Result Play(const std::string& dir, const std::string& script, double seconds, const std::string& extra = "") {
    std::ofstream(dir + "/script.txt") << script;
    return e2e::Run("--headless --script-time run --clock " + e2e::Quote(kClock) + " --seconds " + std::to_string(seconds) +
                    " --script " + e2e::Quote(dir + "/script.txt") + " --data-dir " + e2e::Quote(dir) + " " + extra);
}

void NoLives(zv::PrefsStore& s) {
    s.SetInt("Heart", 0);
    s.SetString("LastDieTime", kClock);
}

const std::string kVideo = "6 press Canvas/Home/PlayButton\n"
                           "7.5 press Canvas/Panels/HeartPanel/Panel/Normal/GetLife\n";

} // namespace

TEST(Services, WithNoLivesTheLivesDialogsVideoPlaysThroughAndPaysOneLife) {
    std::string dir = e2e::TempDir("services-lives");
    WriteRecord(dir, NoLives);
    e2e::Result r = Play(dir, kVideo, 30);
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(Count(r.output, "press Canvas/Panels/HeartPanel/Panel/Normal/GetLife at"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "SHOW REWARDED VIDEO"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "ON REWARD CALLBACK"), 1) << r.output;
    EXPECT_EQ(Count(r.output, "LOG HEARTPANEL_REWARD_GETHEART"), 1) << r.output; // asked for once
    EXPECT_EQ(ReadInt(dir, "Heart", -1), 1);
}

TEST(Services, TheVideoIsOnScreenWithItsCountdownAndCloseButton) {
    std::string dir = e2e::TempDir("services-capture");
    WriteRecord(dir, NoLives);
    std::string png = dir + "/video.png";
    e2e::Result r = Play(dir, kVideo, 12, "--capture " + e2e::Quote(png));
    ASSERT_EQ(r.status, 0) << r.output;
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr);
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(s->w, 1080);
    auto at = [&](int x, int y) {
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
        return std::array<int, 3>{p[0], p[1], p[2]};
    };
    auto close = at(1080 - 120, 130 + 30);  // the close button's coral face
    EXPECT_GT(close[0], 200);
    EXPECT_LT(close[1], 130);
    auto badge = at(120 - 50, 130);          // the countdown badge's cream ring
    EXPECT_GT(badge[0], 200);
    EXPECT_GT(badge[1], 200);
    auto shade = at(20, 1900);               // the dark backdrop over the game
    EXPECT_LT(shade[0], 80);
    SDL_FreeSurface(s);
    // No reward yet: the countdown has not run out.
    EXPECT_EQ(Count(r.output, "ON REWARD CALLBACK"), 0) << r.output;
}

TEST(Services, AnInterstitialComesAfterTheThirdGameOfASessionAndNotBefore) {
    std::string dir = e2e::TempDir("services-inter");
    // Four Mode0 levels open: the first band of the default schedule (3 games or 45 s).
    WriteRecord(dir, [](zv::PrefsStore& s) {
        s.SetInt("TotalUnlockedLevel_Mode0", 4);
        for (int level = 1; level <= 3; ++level) s.SetString("Stats_" + std::to_string(level) + "_Mode0", "31");
        s.SetString("Stats_4_Mode0", "01");
    });
    e2e::Result r = e2e::Run("--headless --bot --mode 0 --levels 1-4 --clock " + e2e::Quote(kClock) +
                             " --data-dir " + e2e::Quote(dir));
    std::string log = ReadFile(dir + "/zavuz.log");
    size_t third = log.find("SET UP GAME 3 Mode0");
    ASSERT_NE(third, std::string::npos) << r.output;
    ASSERT_NE(log.find("->>>>"), std::string::npos) << log;
    size_t allowed = log.find("->>>>");
    EXPECT_GT(allowed, third);             // none before the third game
    EXPECT_EQ(Count(log, "->>>>"), 1);      // and one after it
    EXPECT_GE(Count(log.substr(0, third), "NOT ALLOW SHOW INTERSTITIAL"), 2);
    EXPECT_NE(log.find("SHOW INTER\n", allowed), std::string::npos); // it really showed
    EXPECT_NE(log.find("HandleInterstitial CLOSED", allowed), std::string::npos);
}
