#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "tests/engine/anim/AnimTestUtil.h"

namespace zv {
namespace {

using test::LogCapture;

constexpr float kEps = 1e-4f;

void ExpectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, kEps);
    EXPECT_NEAR(actual.y, expected.y, kEps);
}

// Angles compare modulo a full turn: 180 and -180 are the same direction.
void ExpectAngleNear(float actual, float expected) {
    EXPECT_NEAR(std::remainder(actual - expected, 360.0f), 0, kEps);
}

// Setup pose: r_arm3 at the owner, r_arm4 one unit along it and turned 90 degrees, r_arm5 0.8
// further along r_arm4. So with an identity owner r_arm4 is at (1, 0) and r_arm5 at (1, 0.8).
TEST(Skeleton, BoneWorldPositionsFollowTheOwnerTransform) {
    struct Case {
        const char* label;
        Vec2 position;
        float rotation;
        Vec2 scale;
        Vec2 arm3, arm4, arm5;
        float arm4Rotation;
    };
    const Case cases[] = {
        {"identity", {0, 0}, 0, {1, 1}, {0, 0}, {1, 0}, {1, 0.8f}, 90},
        {"moved, turned 90, doubled", {2, 3}, 90, {2, 2}, {2, 3}, {2, 5}, {0.4f, 5}, 180},
        {"mirrored", {0, 0}, 0, {-1, 1}, {0, 0}, {-1, 0}, {-1, 0.8f}, 90},
        {"mirrored and turned 90", {0, 0}, 90, {-1, 1}, {0, 0}, {0, -1}, {-0.8f, -1}, 180},
        {"flipped upside down, stretched", {0.5f, 0}, 0, {1, -2}, {0.5f, 0}, {1.5f, 0}, {1.5f, -1.6f}, -90},
    };
    auto data = test::LoadArm();
    ASSERT_TRUE(data);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Skeleton skeleton(data);
        skeleton.UpdateWorldTransform(BoneAffine::FromTRS(c.position, c.rotation, c.scale));
        ExpectNear(skeleton.BoneWorldPosition("r_arm3"), c.arm3);
        ExpectNear(skeleton.BoneWorldPosition("r_arm4"), c.arm4);
        ExpectNear(skeleton.BoneWorldPosition("r_arm5"), c.arm5);
        ASSERT_TRUE(skeleton.FindBone("r_arm4"));
        ExpectAngleNear(skeleton.FindBone("r_arm4")->WorldRotation(), c.arm4Rotation);
    }
}

TEST(Skeleton, UnknownBoneAnswersTheOwnerPositionAndWarnsOnce) {
    LogCapture log;
    Skeleton skeleton(test::LoadArm());
    skeleton.UpdateWorldTransform(BoneAffine::FromTRS({5, -2}, 30, {1, 1}));
    EXPECT_EQ(skeleton.FindBone("r_arm9"), nullptr);
    for (int frame = 0; frame < 3; ++frame)
        ExpectNear(skeleton.BoneWorldPosition("r_arm9"), {5, -2});
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("r_arm9"), std::string::npos);
}

// Samples the sample animations through the state, as the game will, with an identity owner.
TEST(Skeleton, AnimationsPoseBonesAndSlots) {
    const Color white = Color::White();
    const Color half = Color::FromBytes(255, 0, 0, 128);
    struct Case {
        const char* anim;
        bool loop;
        float time;
        Vec2 arm5;
        float arm5Scale;
        const char* handAttachment;
        Color fore;
    };
    const Case cases[] = {
        // idle turns r_arm4 from +0 to +90 degrees at 0.5 s and back by 1 s.
        {"idle", true, 0.25f, {1 - 0.565685f, 0.565685f}, 1, "hand", white},
        {"idle", true, 0.5f, {0.2f, 0}, 1, "hand", white},
        {"idle", true, 1.25f, {1 - 0.565685f, 0.565685f}, 1, "hand", white}, // second loop
        // home lifts r_arm3 by 0.6 over 1.5 s, doubles r_arm5 in one step at 0.75 s, switches the
        // hand to "hand_grab" at 1 s and fades the forearm to half-transparent red.
        {"home", false, 0.5f, {1, 1.0f}, 1, "hand", Color::Lerp(white, half, 1 / 3.0f)},
        {"home", false, 0.75f, {1, 1.1f}, 2, "hand", Color::Lerp(white, half, 0.5f)},
        {"home", false, 1.2f, {1, 1.28f}, 2, "hand_grab", Color::Lerp(white, half, 0.8f)},
        {"home", false, 5.0f, {1, 1.4f}, 2, "hand_grab", half}, // finished: holds the last pose
    };
    auto data = test::LoadArm();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.anim) + " at " + std::to_string(c.time));
        Skeleton skeleton(data);
        AnimationState state(data);
        ASSERT_TRUE(state.SetAnimation(0, c.anim, c.loop));
        state.Update(c.time);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform({});
        ExpectNear(skeleton.BoneWorldPosition("r_arm5"), c.arm5);
        EXPECT_NEAR(skeleton.FindBone("r_arm5")->scaleX, c.arm5Scale, kEps);
        EXPECT_EQ(skeleton.FindSlot("hand")->attachmentName, c.handAttachment);
        const Color fore = skeleton.FindSlot("fore")->color;
        EXPECT_NEAR(fore.g, c.fore.g, kEps);
        EXPECT_NEAR(fore.a, c.fore.a, kEps);
    }
}

TEST(Skeleton, SkinsChooseTheSprites) {
    struct Case {
        const char* skin;
        const char* upper;
        const char* fore;
        const char* hand;
        float handWidth;
    };
    const Case cases[] = {
        {"default", "sprites/hero/upper.png", "sprites/hero/fore.png", "sprites/hero/hand.png", 0.3f},
        // Slots a skin leaves out fall back to the default skin.
        {"1", "sprites/hero/upper.png", "sprites/hero/fore.png", "sprites/hero/1/hand.png", 0.35f},
        {"2", "sprites/hero/upper.png", "sprites/hero/2/fore.png", "sprites/hero/2/hand.png", 0.3f},
    };
    auto data = test::LoadArm();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        Skeleton skeleton(data);
        ASSERT_TRUE(skeleton.SetSkin(c.skin));
        EXPECT_EQ(skeleton.SkinName(), c.skin);
        auto items = skeleton.DrawItems();
        ASSERT_EQ(items.size(), 3u);
        EXPECT_EQ(items[0].sprite, c.upper);
        EXPECT_EQ(items[1].sprite, c.fore);
        EXPECT_EQ(items[2].sprite, c.hand);
        EXPECT_FLOAT_EQ(items[2].width, c.handWidth);
    }
}

TEST(Skeleton, UnknownSkinIsRefusedAndKeepsTheCurrentOne) {
    LogCapture log;
    Skeleton skeleton(test::LoadArm());
    ASSERT_TRUE(skeleton.SetSkin("1"));
    EXPECT_FALSE(skeleton.SetSkin("9"));
    EXPECT_EQ(skeleton.SkinName(), "1");
    EXPECT_EQ(skeleton.DrawItems()[2].sprite, "sprites/hero/1/hand.png");
    ASSERT_EQ(log.warnings.size(), 1u);
    EXPECT_NE(log.warnings[0].find("\"9\""), std::string::npos);
}

TEST(Skeleton, SkinChangeRefreshesAttachments) {
    auto data = test::LoadArm();
    Skeleton skeleton(data);
    AnimationState state(data);
    state.SetAnimation(0, "home", false);
    state.Update(1.2f);
    state.Apply(skeleton);
    ASSERT_EQ(skeleton.FindSlot("hand")->attachmentName, "hand_grab");
    EXPECT_EQ(skeleton.DrawItems()[2].sprite, "sprites/hero/hand_grab.png");

    // Back to the setup attachment, in the new skin.
    ASSERT_TRUE(skeleton.SetSkin("2"));
    EXPECT_EQ(skeleton.FindSlot("hand")->attachmentName, "hand");
    EXPECT_EQ(skeleton.DrawItems()[2].sprite, "sprites/hero/2/hand.png");

    // The animation's switch now resolves in the new skin too.
    state.Apply(skeleton);
    EXPECT_EQ(skeleton.DrawItems()[2].sprite, "sprites/hero/2/hand_grab.png");
}

TEST(Skeleton, DrawItemsPlaceAttachmentsOnTheirBones) {
    Skeleton skeleton(test::LoadArm());
    struct Case {
        const char* label;
        BoneAffine root;
        Vec2 upper, hand;
        float handRotation;
        bool mirrored;
    };
    const Case cases[] = {
        // The hand attachment sits 0.15 along r_arm5, which points up (+90) in the setup pose.
        {"identity", {}, {0.5f, 0}, {1, 0.95f}, 90, false},
        {"mirrored", BoneAffine::FromTRS({0, 0}, 0, {-1, 1}), {-0.5f, 0}, {-1, 0.95f}, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        skeleton.UpdateWorldTransform(c.root);
        auto items = skeleton.DrawItems();
        ASSERT_EQ(items.size(), 3u);
        ExpectNear(items[0].world.Translation(), c.upper);
        ExpectNear(items[2].world.Translation(), c.hand);
        ExpectAngleNear(items[2].world.RotationDegrees(), c.handRotation);
        EXPECT_EQ(items[2].world.Determinant() < 0, c.mirrored);
        EXPECT_EQ(items[2].color, Color::White());
    }

    // Hiding a slot drops its item and keeps the order of the rest.
    skeleton.SetAttachment(1, "");
    auto items = skeleton.DrawItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].sprite, "sprites/hero/hand.png");
}

} // namespace
} // namespace zv
