// The wiring the gameplay README gives level designers, read from a level file and run.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/SpriteRenderer.h"
#include "game/gameplay/AnimatorAction.h"
#include "game/gameplay/BlockObj.h"
#include "game/gameplay/EffectManager.h"
#include "game/gameplay/HintSetUp.h"
#include "game/gameplay/MoveObject.h"
#include "game/gameplay/WinLoseController.h"
#include "tests/game/gameplay/props/PropsTestKit.h"

using namespace zv;
using namespace zvprops;

namespace {

struct Wiring : PropsWorld {
    Object* level = nullptr;
    void SetUp() override {
        // First, because the template and the level below need the registered types and the world
        // that the base fixture makes.
        PropsWorld::SetUp();
        const Object* fx = Assets::LoadTemplate("prefabs/effects/EffectManager");
        // A failed ASSERT leaves SetUp at once, and Google Test then skips the test body, so the
        // tests can rely on level being set.
        ASSERT_NE(fx, nullptr);
        Assets::Instantiate(fx);
        std::string file = std::string(ZAVUZ_SOURCE_DIR) + "/tests/game/gameplay/props/data/Props.json", error;
        Json json;
        ASSERT_TRUE(Assets::ReadJson(file, json, &error)) << error;
        auto tree = TreeReader::ReadTemplate(json, file, &error);
        ASSERT_TRUE(tree) << error;
        level = world->CreateObject("Level");
        // Adoption hands the tree over to the world. level then moves from the holder object to
        // the root read from the file, since At looks for Content below that root.
        level = level->AdoptChild(std::move(tree));
        // By the end of this frame the lookups that the tests rely on are done, such as ctrl for
        // an obstacle whose file leaves it out.
        Frames(1);
    }
    Object* At(const std::string& path) const { return level->FindPath("Content/" + path); }
    template <class T>
    T* Get(const std::string& path) const {
        Object* o = At(path);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

TEST_F(Wiring, TheReadmeLevelReadsAndEveryPieceIsConnected) {
    auto* fire = Get<BlockObj>("Dynamic/Fire");
    auto* saw = Get<BlockObj>("Dynamic/Saw");
    ASSERT_TRUE(fire && saw);
    EXPECT_EQ(fire->ctrl, Get<WinLoseController>("Dynamic/Outcome"));
    EXPECT_EQ(saw->ctrl, fire->ctrl) << "found in the scene when not written";
    EXPECT_EQ(saw->move, Get<MoveObject>("Dynamic/SawDriver"));
    EXPECT_EQ(Get<SpriteRenderer>("Dynamic/Rope")->size, (Vec2{0.32f, 2.8f}));
    EXPECT_EQ(Get<LineRenderer>("Dynamic/Hint")->PositionCount(), 5);
    EXPECT_FALSE(Get<HintSetUp>("Dynamic/Hint")->IsShown());
    EXPECT_TRUE(Vec3::Approx(At("Dynamic/Hat")->Position(),
                             Get<SkeletonAnimation>("Dynamic/Character")->BoneWorldPosition("head")));

    Vec3 saw0 = At("Dynamic/Saw")->Position(), tile0 = At("Static/Belt/Tile2")->Position();
    Frames(10);
    EXPECT_LT(At("Dynamic/Saw")->Position().x, saw0.x);
    EXPECT_LT(At("Static/Belt/Tile2")->Position().x, tile0.x) << "the belt runs to the left";

    // No frame runs between this call and the checks, so the start event has to change the balloon
    // within the call itself.
    Get<AnimatorAction>("Dynamic/Switch")->StartAnim();
    EXPECT_EQ(At("Dynamic/Balloon")->LocalScale(), (Vec3{1.5f, 1.5f, 1}));
    EXPECT_EQ(At("Dynamic/Balloon")->Position(), (Vec3{-2, 5, 0})) << "a zero position leaves it";
}

TEST_F(Wiring, AHitPlaysTheObstaclesOwnPuffAtTheContactAndAPooledOneThroughItsSpot) {
    // The tag is what makes it count as the hand. It has no collider: the contact is filled in
    // below and passed straight to the obstacle, without the physics.
    Object* hand = world->CreateObject("Hand");
    hand->tag = "Hand";
    Contact touch;
    touch.other = hand;
    touch.points = {{0.4f, -0.9f}};
    Get<BlockObj>("Dynamic/Fire")->OnCollisionBegin(touch);
    auto* own = Get<ParticleSystem>("Dynamic/Fire/Puff");
    EXPECT_TRUE(own->IsPlaying());
    EXPECT_EQ(own->Obj().Position().xy(), (Vec2{0.4f, -0.9f}));
    // The two effects land in different places: the obstacle's own puff at the contact point (0.4,
    // -0.9), the pooled one, first in the first list, at the position of Fire.
    EffectAbstract* pooled = EffectManager::Instance()->list[0][0].Get();
    EXPECT_TRUE(pooled->isUsing);
    EXPECT_EQ(pooled->Obj().Position(), At("Dynamic/Fire")->Position());
}

} // namespace
