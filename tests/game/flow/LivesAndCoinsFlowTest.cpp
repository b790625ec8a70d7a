// What a level's outcome does to the lives stock and the wallet, with both in the scene.
#include "LevelFlowKit.h"

#include "engine/os/DeviceClock.h"
#include "engine/os/SettableDeviceClock.h"
#include "game/progress/CoinManager.h"
#include "game/progress/HeartManager.h"

using namespace flowtest;

namespace {

constexpr GameMode M0 = GameMode::Mode0;

// The stock and the wallet are not built in SetUp: a test first writes the lives or coins it wants
// into the record, then calls AddStockAndWallet, so the managers begin from those values.
struct WithLivesAndWallet : LevelFlow {
    HeartManager* hearts = nullptr;
    CoinManager* wallet = nullptr;
    void SetUp() override {
        LevelFlow::SetUp();
        zv::DeviceClock::Set(std::make_shared<zv::SettableDeviceClock>(zv::DateTime(2026, 6, 1, 12, 0, 0)));
    }
    void TearDown() override {
        LevelFlow::TearDown();
        // The clock is put back only after the base has destroyed the world, so components being
        // torn down still have the fixed one.
        zv::DeviceClock::Set(nullptr);
    }
    void AddStockAndWallet() {
        hearts = Make<HeartManager>("HeartManager");
        wallet = Make<CoinManager>("Coins");
        world->RunFrames(1);
    }
    int Lives() const { return hearts->currentHeart; }
};

TEST_F(WithLivesAndWallet, ALostAttemptSpendsExactlyOneLife) {
    AddStockAndWallet();
    Start(3, M0);
    Map()->Lose();
    world->RunFor(0.3);
    EXPECT_EQ(Lives(), 4);
    // Both outcomes are raised again on an attempt that is already lost; neither may take a second
    // life.
    gc->GameOver();
    gc->FinishLevel();
    EXPECT_EQ(Lives(), 4) << "one outcome per attempt";
    gc->RetryFail();
    gc->Retry();
    EXPECT_EQ(Lives(), 4) << "a retry costs nothing";
    Map()->Finish();
    world->RunFor(2);
    EXPECT_EQ(Lives(), 4) << "nor a win";
    gc->Close();
    EXPECT_EQ(Lives(), 4) << "nor going home";
    // In every mode.
    Start(3, GameMode::Mode1);
    // The controller is told directly this time, without the map, and the life is gone from the
    // stock and the record before another frame runs.
    gc->GameOver();
    EXPECT_EQ(Lives(), 3);
    EXPECT_EQ(PrefInfo::GetHeart(), 3);
}

TEST_F(WithLivesAndWallet, TheFirstWinPays30CoinsOnceThroughTheWallet) {
    PrefInfo::SetTotalUnlockedLevel(3, M0);
    AddStockAndWallet();
    wallet->AddCoin(5);
    Start(3, M0);
    Map()->Finish();
    // The 5 coins already held plus 30 for the win make 35 as soon as Finish returns. The later
    // checks show that the result screen and its Next add nothing more.
    EXPECT_EQ(wallet->currentCoin, 35);
    world->RunFor(2);
    ResultPanel::SkipEndGame();
    ResultPanel::Instance()->Next();
    EXPECT_EQ(wallet->currentCoin, 35);
    EXPECT_EQ(PrefInfo::GetCoin(), 35);
}

TEST_F(WithLivesAndWallet, ASkipPaysThroughTheWalletSoTheNextChangeKeepsIt) {
    PrefInfo::SetCoin(10);
    AddStockAndWallet();
    Start(3, M0);
    Map()->Lose();
    world->RunFor(0.3);
    gc->QuickSkip();
    // The skip adds 2 to the 10 coins held. Had it written only the record, the wallet would still
    // hold 10, and the next AddCoin(5) would store 15 instead of 17.
    EXPECT_EQ(wallet->currentCoin, 12);
    wallet->AddCoin(5);
    EXPECT_EQ(PrefInfo::GetCoin(), 17) << "the skip's coins were not lost to the next wallet write";
}

// Each commit of the record is a sync of the file: a level's start writes nothing, and its win or
// its loss reaches the record as one transaction, lives, stars, unlock, IQ and coins together.
TEST_F(WithLivesAndWallet, ALevelsStartWritesNothingAndItsOutcomeIsOneCommit) {
    AddStockAndWallet();
    auto commits = [] { return zv::Prefs::Get().Commits(); };
    // Counted after the managers are in, so that writes made while they start are left out.
    int before = commits();
    Start(3, M0);
    world->RunFor(0.5);
    EXPECT_EQ(commits(), before) << "the start";
    Map()->Lose();
    world->RunFor(0.3);
    ASSERT_EQ(Lives(), 4);
    EXPECT_EQ(commits(), before + 1) << "the loss";
    gc->RetryFail();
    world->RunFor(0.5);
    EXPECT_EQ(commits(), before + 1) << "the retry";
    Map()->Finish();
    world->RunFor(0.1);
    EXPECT_EQ(PrefInfo::GetLevelStar(3, M0), gc->currentStar);
    EXPECT_EQ(commits(), before + 2) << "the win";
}

TEST_F(WithLivesAndWallet, TheLoseScreenRetryWantsALife) {
    // The last life goes with the loss below, which leaves the retry nothing to spend.
    PrefInfo::SetHeart(1);
    AddStockAndWallet();
    Start(3, M0);
    Map()->Lose();
    world->RunFor(2);
    ASSERT_TRUE(Shown(ResultPanelFail::Instance()));
    EXPECT_EQ(Lives(), 0);
    // playCount rises by one with each accepted retry, so an unchanged count shows a refused one.
    int plays = gc->playCount;
    ResultPanelFail::Instance()->Retry();
    EXPECT_EQ(gc->playCount, plays) << "no life, no retry";
    EXPECT_TRUE(Shown(ResultPanelFail::Instance()));
    hearts->AddHeart(1);
    ResultPanelFail::Instance()->Retry();
    EXPECT_EQ(gc->playCount, plays + 1);
}

} // namespace
