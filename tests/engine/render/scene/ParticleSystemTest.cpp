// Particles on the virtual clock: a burst spawns, flies, falls and dies; loops stream; clocks.
#include "SceneKit.h"

namespace zv::test {
namespace {

using ParticleSystemTest = SceneTest;

// The fields are set while the object is inactive, and since `playOnEnable` is off, activating it
// starts nothing. Callers can still change fields on the returned system before they call
// `Play()`. Both ends of `startSpeed` are 2, so particles leave at one known speed.
ParticleSystem* AddBurst(World& world, Vec3 at) {
    Object* o = world.CreateObject("Impact");
    o->SetActive(false); // fields first, the way a scene file sets them
    o->SetPosition(at);
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnEnable = false;
    p->burstCount = 12;
    p->lifetime = 0.5f;
    p->startSpeed = {2, 2};
    p->seed = 3;
    o->SetActive(true);
    return p;
}

TEST_F(ParticleSystemTest, ABurstSpawnsMovesAndDies) {
    auto* p = AddBurst(*world, {0.5f, -1, 0});
    p->gravity = {0, -4};
    EXPECT_FALSE(p->IsPlaying());
    p->Play();
    EXPECT_TRUE(p->IsPlaying());
    ASSERT_EQ(p->ParticleCount(), 12);
    for (const Particle& q : p->Particles()) EXPECT_EQ(q.position, (Vec2{0.5f, -1}));

    world->RunFrames(15); // 0.25 s
    ASSERT_EQ(p->ParticleCount(), 12);
    for (const Particle& q : p->Particles()) {
        // Thrown at 2 units/s, pulled down by gravity: x + y velocity after 0.25 s.
        Vec2 flown = q.position - Vec2{0.5f, -1} - Vec2{0, -0.5f * 4 * 0.25f * 0.25f};
        // After 15 frames gravity accounts for 0.5 * 4 * 0.25² = 0.125 down. With that taken out,
        // 2 units/s for 0.25 s leaves 0.5 in whatever direction the particle went. The tolerance
        // leaves room for motion added up in frame steps.
        EXPECT_NEAR(flown.Length(), 0.5f, 0.02f);
        // Gravity has added -4 * 0.25 = -1 to the vertical velocity; without it the launch speed
        // of 2 remains.
        EXPECT_NEAR((q.velocity - Vec2{0, -1}).Length(), 2.0f, 1e-3f);
    }
    EXPECT_NEAR(p->Particles()[0].age, 0.25f, 1e-4f);

    // The checks sit at 29 and 31 frames. Frame 30 would land on the 0.5 s lifetime itself, where
    // rounding decides.
    world->RunFrames(14); // 0.483 s: still there
    EXPECT_EQ(p->ParticleCount(), 12);
    EXPECT_TRUE(p->IsPlaying());
    world->RunFrames(2); // 0.517 s: gone
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, TheSpreadKeepsParticlesInTheirCone) {
    auto* p = AddBurst(*world, {0, 0, 0});
    p->GetObject()->SetRotation(-90); // up now points along +x
    // The angle is the full width of the cone, so a particle may stray 30 degrees to either side
    // of +x. No frame runs after `Play()`, so these are launch velocities.
    p->spreadAngle = 60;
    p->burstCount = 200;
    p->Play();
    for (const Particle& q : p->Particles()) {
        float angle = std::atan2(q.velocity.y, q.velocity.x) * kRad2Deg;
        EXPECT_LE(std::fabs(angle), 30.001f);
    }
}

TEST_F(ParticleSystemTest, ScaledParticlesFreezeAtTimeScaleZeroAndUnscaledOnesGoOn) {
    struct Case {
        TimeMode mode;
        bool moves;
    };
    for (Case c : {Case{TimeMode::Scaled, false}, Case{TimeMode::Unscaled, true}}) {
        SCOPED_TRACE(EnumName(c.mode));
        auto* p = AddBurst(*world, {0, 0, 0});
        p->timeMode = c.mode;
        p->Play();
        Time::SetTimeScale(0);
        world->RunFrames(6);
        // The time scale is global: left at 0, it would freeze whatever runs next.
        Time::SetTimeScale(1);
        EXPECT_EQ(p->Particles()[0].age > 0, c.moves);
        EXPECT_EQ(p->Particles()[0].position != Vec2{}, c.moves);
        world->DestroyImmediate(p->GetObject());
    }
}

TEST_F(ParticleSystemTest, ALoopStreamsAtItsRateUntilStopped) {
    auto* p = AddBurst(*world, {0, 0, 0});
    p->burstCount = 0;
    p->looping = true;
    p->rate = 30;
    // Longer than the three seconds this test runs, so no particle dies and the counts show
    // spawning alone.
    p->lifetime = 10;
    p->Play();
    world->RunFrames(60); // one second
    EXPECT_NEAR(p->ParticleCount(), 30, 1);
    p->Stop();
    EXPECT_FALSE(p->IsPlaying());
    world->RunFrames(60);
    EXPECT_NEAR(p->ParticleCount(), 30, 1); // those out live on
    p->maxParticles = 40;
    p->Play();
    world->RunFrames(60);
    // Another second at 30 a second would make about 60, but the cap holds it at 40. The new ones
    // alone could not reach 40, so `Play()` must have kept those already out.
    EXPECT_EQ(p->ParticleCount(), 40);
}

TEST_F(ParticleSystemTest, PlayOnEnableAndDeactivationClears) {
    Object* o = world->CreateObject("Fireworks");
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->burstCount = 5;
    EXPECT_EQ(p->ParticleCount(), 0);
    o->SetActive(true);
    // The burst is out as soon as the object is active, before a frame has run.
    EXPECT_EQ(p->ParticleCount(), 5);
    EXPECT_TRUE(p->IsPlaying());
    o->SetActive(false);
    EXPECT_EQ(p->ParticleCount(), 0);
    EXPECT_FALSE(p->IsPlaying());
}

TEST_F(ParticleSystemTest, ParticlesDrawWhereTheyAreInTheirColour) {
    const Color spark = Color::FromBytes(255, 120, 0);
    auto* p = AddBurst(*world, {0, 0, 0});
    p->startSpeed = {0, 0};
    p->startColor = p->endColor = spark;
    p->startSize = 0.3f;
    p->Play();
    render->DrawFrame();
    EXPECT_EQ(At({0, 0}), ToPixel(spark));
    // A size of 0.3 reaches 0.15 from the centre, so 0.2 is outside.
    EXPECT_EQ(At({0.2f, 0}), kSkyPixel);
    p->sprite = Sprite("white.svg");
    render->DrawFrame();
    EXPECT_EQ(At({0.13f, 0.13f}), ToPixel(spark)); // a square corner, outside the circle
}

} // namespace
} // namespace zv::test
