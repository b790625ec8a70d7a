// The fly-in: its pool, its cap, its clocks, and a second request while one runs.
#include "RewardsTestKit.h"

using namespace rewardtest;

namespace {

struct FlyIn : RewardWorld {
    zv::Object* from = nullptr;
    void SetUp() override {
        RewardWorld::SetUp();
        // The world and canvas come from the base SetUp, so the starting point can be made only
        // after it.
        from = world->CreateObject("From", canvas);
        from->SetPosition({540, 900, 0});
    }
};

TEST_F(FlyIn, IconsBurstThenFlyIntoTheCounterAndGo) {
    fly->SetUp(10, from, true, 0, 0, 0, false);
    ASSERT_TRUE(RunUntil([&] { return ActiveIcons() == 10; }, 0.4));
    // Burst: around the start, within two units of it.
    for (auto& icon : fly->listCoinTransform) {
        zv::Vec3 d = icon->Position() - from->Position();
        // The distance is taken in the screen plane, with one pixel of slack over the two units.
        EXPECT_LE(std::sqrt(d.x * d.x + d.y * d.y), 2 * fly->pixelsPerUnit + 1);
    }
    EXPECT_TRUE(RunUntil([&] { return ActiveIcons() == 0; }, 3));
    EXPECT_FALSE(fly->isActive);
    for (auto& icon : fly->listCoinTransform) EXPECT_EQ(icon->LocalScale().x, 1) << "reset for the next time";
}

TEST_F(FlyIn, ThePoolGrowsOnDemandKeepsItsSizeAndIsCappedAtThirty) {
    fly->SetUp(12, from, true, 0, 0, 0, false);
    EXPECT_TRUE(RunUntil([&] { return !fly->isActive && ActiveIcons() == 0; }, 4));
    EXPECT_EQ(fly->PoolSize(), 12);
    fly->SetUp(3, from, true, 0, 0, 0, false);
    EXPECT_TRUE(RunUntil([&] { return !fly->isActive && ActiveIcons() == 0; }, 4));
    // A request for three reuses icons from the twelve; the pool does not shrink to fit.
    EXPECT_EQ(fly->PoolSize(), 12);
    fly->SetUp(500, from, true, 0, 0, 0, false);
    // The peak is sampled over the frames because icons land and switch off as the run goes on.
    EXPECT_EQ(MostIcons(3), RewardEffect::kMaxIcons);
    EXPECT_EQ(fly->PoolSize(), RewardEffect::kMaxIcons);
}

TEST_F(FlyIn, ASecondRequestWhileOneStartsIsDropped) {
    fly->SetUp(5, from, true, 0, 0, 0, false);
    fly->SetUp(20, from, true, 0, 0, 0, false);
    Frames(30);
    EXPECT_EQ(ActiveIcons(), 5);
}

TEST_F(FlyIn, AtTimeScaleZeroTheBurstWaitsButAFlightGoesOn) {
    fly->SetUp(4, from, true, 0, 0, 0, false);
    // isActive falls once the last flight has started, while icons are still in the air, so it
    // does not mean the screen is empty.
    EXPECT_TRUE(RunUntil([&] { return !fly->isActive; }, 2));
    // Every flight has started; freeze the game and they still land on real time.
    zv::Time::SetTimeScale(0);
    EXPECT_TRUE(RunUntil([&] { return ActiveIcons() == 0; }, 3));
    // A new burst waits on game time for its 0.4 s pause.
    fly->SetUp(4, from, true, 0, 0, 0, false);
    // 120 frames are two seconds of real time, five times the pause, so the pause cannot be
    // running on real time.
    Frames(120);
    EXPECT_TRUE(fly->isActive);
    zv::Time::SetTimeScale(1);
    EXPECT_TRUE(RunUntil([&] { return !fly->isActive; }, 2));
}

TEST_F(FlyIn, NoIconsStillEndsAfterThePause) {
    fly->SetUp(0, from, true, 0, 0, 0, false);
    EXPECT_TRUE(fly->isActive);
    // At 60 frames a second, 20 frames are 0.33 s, short of the 0.4 s pause; ten more make 0.5 s
    // and pass it.
    Frames(20);
    EXPECT_TRUE(fly->isActive);
    Frames(10);
    EXPECT_FALSE(fly->isActive);
    EXPECT_EQ(ActiveIcons(), 0);
}

TEST_F(FlyIn, TheOlderFlightGrowsEachIconThenFlies) {
    // The last argument picks the older flight.
    fly->SetUp(6, from, true, 0, 0, 0, true);
    Frames(3);
    EXPECT_GE(ActiveIcons(), 1);
    EXPECT_TRUE(RunUntil([&] { return !fly->isActive; }, 2));
    EXPECT_TRUE(RunUntil([&] { return ActiveIcons() == 0; }, 4));
    // The three x values are evenly spaced, so halfway along x is 2; y is not checked.
    EXPECT_EQ(zv::Vec3(RewardEffect::CalculatePoint(0.5f, {0, 0, 0}, {2, 2, 0}, {4, 0, 0})).x, 2);
}

} // namespace
