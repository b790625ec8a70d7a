// The interstitial schedule, the rewarded contract and the faults mended in the ad flow, on the
// virtual clock and the settable device clock.
#include "tests/game/services/ServicesKit.h"

using namespace svtest;

namespace {

void Unlock(int totalUnlockedMode0) { PrefInfo::SetTotalUnlockedLevel(totalUnlockedMode0, GameMode::Mode0); }

} // namespace

TEST_F(Services, TheScheduleFollowsBandsGamesAndSeconds) {
    Boot();
    struct Row {
        int unlocked;       // TotalUnlockedLevel_Mode0: finished levels + 1
        int games;          // countGame
        double sinceLast;   // seconds since "TimeToShowAds"; < 0: the key is missing
        bool allowed;
    } rows[] = {
        {3, 9, -1, false},   // 2 finished levels: never
        {4, 3, 1, true},     // band 0: 3 games, however recent the last one
        {4, 0, -1, true},    // no stored time: at once
        {4, 2, 44, false},
        {4, 2, 45, true},
        {16, 2, 1, true},    // band 1: 2 games
        {16, 1, 44.5, false},
        {36, 1, 49, false},  // band 2: 50 s
        {36, 1, 50, true},
        {61, 1, 54, false},  // band 3: 55 s
        {61, 1, 55, true},
        {150, 1, 55, true},  // the fifth entries are never reached
        {150, 1, 54, false},
    };
    for (const Row& r : rows) {
        Unlock(r.unlocked);
        ads->countGame = r.games;
        if (r.sinceLast < 0) PrefKeys::TimeToShowAds.Delete();
        else PrefKeys::TimeToShowAds.Set(clock->Now().AddSeconds(-r.sinceLast));
        EXPECT_EQ(ads->isAllowShowInter(false), r.allowed)
            << "unlocked " << r.unlocked << " games " << r.games << " seconds " << r.sinceLast;
    }
    Unlock(1);
    EXPECT_TRUE(ads->isAllowShowInter(true));
    PrefInfo::SetAd(false);
    EXPECT_FALSE(ads->isAllowShowInter(true));
}

TEST_F(Services, AfterAVideoTheNextInterstitialWaits75Seconds) {
    Boot();
    Unlock(4);
    bool paid = false;
    hub->ShowRewardedAd([&](bool ok) { paid = paid || ok; });
    Frames(2); // shown: the clock is booked at show + 15 s and the threshold rises by 15 s
    zv::DateTime shown = clock->Now();
    EXPECT_TRUE(ads->isReward);
    Play(16);
    EXPECT_TRUE(paid);
    ads->countGame = 0;
    auto at = [&](double s) {
        clock->Set(shown.AddSeconds(s));
        return ads->isAllowShowInter(false);
    };
    EXPECT_FALSE(at(74));
    EXPECT_TRUE(at(75));
    clock->Set(shown.AddSeconds(30));
    ads->countGame = 3;
    EXPECT_TRUE(ads->isAllowShowInter(false)); // or as soon as three games were set up
}

TEST_F(Services, ARewardIsPaidOnceAndOnlyForAVideoWatchedToTheEnd) {
    Boot();
    std::vector<std::string> heard;
    // Two requests before either completes: only the second one hears anything.
    hub->ShowRewardedAd([&](bool ok) { heard.push_back(std::string("first:") + (ok ? "true" : "false")); });
    hub->ShowRewardedAd([&](bool ok) { heard.push_back(std::string("second:") + (ok ? "true" : "false")); });
    Play(17); // 15 s countdown, the auto-close, the reward a frame later
    EXPECT_EQ(heard, std::vector<std::string>{"second:true"});
    EXPECT_FALSE(hub->rewardCallBack); // dropped after its one true
    EXPECT_FALSE(MasterAdsController::isAd);
    ads->OnRewarded(); // a stray reward later reaches nobody
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(Logged({"ON REWARD CALLBACK"}), 1);
}

TEST_F(Services, ClosingAVideoEarlyGrantsNothingAndClearsTheAdFlag) {
    adSettings.autoClose = false;
    Boot();
    int trues = 0, falses = 0;
    hub->ShowRewardedAd([&](bool ok) { (ok ? trues : falses)++; });
    Play(5);
    EXPECT_TRUE(network->Screen().fullScreen);
    EXPECT_TRUE(MasterAdsController::isAd);
    network->CloseFullScreen();
    Play(3);
    EXPECT_EQ(trues, 0);
    EXPECT_EQ(falses, 0);
    // Without this the reminders would be skipped the next time the player leaves the app.
    EXPECT_FALSE(MasterAdsController::isAd);
}

TEST_F(Services, WithoutFillTheRequestFailsAgainAndReloadsBackOff) {
    adSettings.fillRate = 0;
    Boot();
    std::vector<bool> heard;
    int loadsBefore = Logged({"LOAD REWARDED VIDEO"});
    hub->ShowRewardedAd([&](bool ok) { heard.push_back(ok); });
    // A player's request loads at once.
    EXPECT_EQ(Logged({"LOAD REWARDED VIDEO"}), loadsBefore + 1);
    Play(30);
    ASSERT_GE(heard.size(), 2u); // failure may repeat (the wait, then the background reloads)
    for (bool b : heard) EXPECT_FALSE(b);
    // Back-off 1, 2, 4, 8, 16 s: a handful of loads in 30 s, not one every half second.
    int loads = Logged({"LOAD REWARDED VIDEO"}) - loadsBefore;
    EXPECT_GE(loads, 3);
    EXPECT_LE(loads, 7);
    EXPECT_GT(ads->rewardReloadDelay, 4.0f);
    int now = Logged({"LOAD REWARDED VIDEO"});
    hub->ShowRewardedAd([](bool) {});
    EXPECT_EQ(Logged({"LOAD REWARDED VIDEO"}), now + 1); // still at once for the player
}

TEST_F(Services, AVideoThatCannotBeShownFailsTheRequestAndBooksNothing) {
    adSettings.showFailure = 1;
    Boot();
    Unlock(4);
    zv::DateTime stored = PrefKeys::TimeToShowAds.Get();
    std::vector<bool> heard;
    hub->ShowRewardedAd([&](bool ok) { heard.push_back(ok); });
    Frames(3);
    EXPECT_EQ(heard, std::vector<bool>{false});
    EXPECT_FALSE(ads->isReward);
    EXPECT_EQ(PrefKeys::TimeToShowAds.Get(), stored);
    EXPECT_FALSE(MasterAdsController::isAd);
}

TEST_F(Services, ANewInterstitialWaitsUntilTheLastOneIsBooked) {
    Boot();
    Unlock(4);
    ads->countGame = 3;
    ASSERT_TRUE(hub->ShowInterstitialAd());
    EXPECT_FALSE(PrefKeys::TimeToShowAds.Has()); // deleted while one is on its way
    zv::Time::SetTimeScale(0); // pause: no physics step books its end
    Play(7);                    // shown, counted down, closed by itself
    EXPECT_FALSE(network->Screen().fullScreen);
    EXPECT_TRUE(ads->chk);
    ads->countGame = 3;
    EXPECT_FALSE(hub->ShowInterstitialAd()); // the clock is absent, but one is still pending
    zv::Time::SetTimeScale(1);
    Frames(2);
    EXPECT_FALSE(ads->chk);
    EXPECT_EQ(ads->countGame, 0);
    EXPECT_TRUE(PrefKeys::TimeToShowAds.Has());
    EXPECT_EQ(Sent("ADS_INTER"), 1);
    EXPECT_FALSE(hub->ShowInterstitialAd()); // now the schedule itself says no
}

TEST_F(Services, AnInterstitialsEndIsBookedInTheRecordAsOneCommit) {
    Boot();
    Unlock(4);
    ads->countGame = 3;
    ASSERT_TRUE(hub->ShowInterstitialAd());
    zv::Time::SetTimeScale(0); // held until the ad has closed
    Play(7);
    ASSERT_TRUE(ads->chk);
    int before = zv::Prefs::Get().Commits();
    zv::Time::SetTimeScale(1);
    Frames(2);
    ASSERT_FALSE(ads->chk);
    EXPECT_TRUE(PrefKeys::TimeToShowAds.Has());
    EXPECT_EQ(PrefKeys::CountGameToShowAds.Get(), 0);
    EXPECT_EQ(zv::Prefs::Get().Commits(), before + 1) << "the clock and the game count together";
}

TEST_F(Services, AFailedInterstitialStillRestartsTheSchedule) {
    adSettings.fillRate = 0;
    Boot();
    Unlock(4);
    ads->countGame = 5;
    int failedBefore = Sent("ADS_INTER_FAILED"); // the start-up load had no fill either
    ASSERT_TRUE(hub->ShowInterstitialAd());
    Play(1);
    EXPECT_EQ(ads->countGame, 0);
    EXPECT_TRUE(PrefKeys::TimeToShowAds.Has());
    EXPECT_EQ(Sent("ADS_INTER"), 0);
    EXPECT_EQ(Sent("ADS_INTER_FAILED"), failedBefore + 1);
    EXPECT_FALSE(ads->interstitialPending);
}

TEST_F(Services, ShortOrBrokenScheduleListsFallBackWhole) {
    Boot();
    struct Case {
        const char* level;
        std::vector<int> used;
    } cases[] = {{"3,15", MasterAdsController::kDefaultLevel},
                 {"3,x,35,60", MasterAdsController::kDefaultLevel},
                 {"", MasterAdsController::kDefaultLevel},
                 {"1,2,3,4", {1, 2, 3, 4}},
                 {"5,10,20,30,40,50", {5, 10, 20, 30, 40, 50}}};
    for (auto& c : cases) {
        PrefKeys::AdSettingLevel.SetText(c.level);
        ads->LoadRule();
        EXPECT_EQ(ads->adSetting_level_list, c.used) << c.level;
    }
    EXPECT_GE(Warned({"AdSetting_level", "at least four"}), 3);
    // A list cut short in memory is guarded where it is read as well.
    ads->adSetting_play_list = {1};
    Unlock(4);
    ads->countGame = 2;
    PrefKeys::TimeToShowAds.Set(clock->Now());
    EXPECT_FALSE(ads->isAllowShowInter(false)); // the default 3 games, not a read past the end
}

TEST_F(Services, WithAdsOffNoBannerOrInterstitialButVideosStillPlay) {
    PrefInfo::SetAd(false);
    Boot();
    Unlock(10);
    ads->countGame = 9;
    EXPECT_FALSE(hub->ShowInterstitialAd());
    EXPECT_FALSE(ads->ShowBanner());
    Play(5);
    EXPECT_FALSE(network->Screen().banner);
    bool paid = false;
    hub->ShowRewardedAd([&](bool ok) { paid = ok; });
    Play(17);
    EXPECT_TRUE(paid);
}

TEST_F(Services, UnlockAllShowsNoInterstitialAndTheBannerComesFourSecondsAfterTheRequest) {
    Boot();
    Play(4); // the start-up banner request has shown its banner
    EXPECT_TRUE(network->Screen().banner);
    hub->adsState = AdsState::UnlockAll;
    Unlock(10);
    ads->countGame = 9;
    EXPECT_FALSE(hub->ShowInterstitialAd());
    hub->adsState = AdsState::AdsProduction;
    hub->HideBanner();
    EXPECT_FALSE(network->Screen().banner);
    hub->ShowBanner();
    zv::Time::SetTimeScale(0);
    Play(6);
    EXPECT_FALSE(network->Screen().banner); // the wait counts game time
    zv::Time::SetTimeScale(1);
    Play(3.9);
    EXPECT_FALSE(network->Screen().banner);
    Play(0.3);
    EXPECT_TRUE(network->Screen().banner);
}
