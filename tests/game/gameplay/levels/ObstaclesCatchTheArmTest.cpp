// Every obstacle of every shipped level catches the arm: for each BlockObj in turn, a fresh attempt
// of the level has its arm laid across that obstacle, and the level is lost through it. The arm's
// collider and most obstacles have no body, so this is the obstacle's own overlap check at work, not
// a contact that Box2D would make.
#include "engine/physics/Collider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "game/gameplay/BlockObj.h"
#include "tests/game/gameplay/levels/ShippedCatalogue.h"

using namespace zv;
using namespace zvtest;

namespace {

class ShippedObstacles : public ShippedLevelInPlay {
public:
    std::vector<BlockObj*> Obstacles() const { return map->dynamicContent->GetComponentsInChildren<BlockObj>(); }
};

TEST_P(ShippedObstacles, AnArmLaidAcrossAnyObstacleLosesTheLevel) {
    Frames(1);
    const size_t count = Obstacles().size();
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) {
            map->SetUp(GetParam().second); // a fresh attempt, as RETRY gives
            hc = Find<HandControll>("Arm");
            ASSERT_NE(hc, nullptr);
            Frames(1);
        }
        std::vector<BlockObj*> blocks = Obstacles();
        ASSERT_EQ(blocks.size(), count);
        BlockObj* block = blocks[i];
        SCOPED_TRACE(block->Obj().name);
        ASSERT_FALSE(block->isLosed);
        auto* own = block->Obj().GetComponent<Collider2D>();
        ASSERT_NE(own, nullptr) << "an obstacle without a collider catches nothing";
        // A stretch of arm across its middle (kept inside it: hazards in a run touch their neighbours).
        Bounds2D b = own->Bounds();
        Vec2 mid = b.Center(), half = b.Size() * 0.3f;
        Vec2 from = mid - Vec2{half.x, 0}, to = mid + Vec2{half.x, 0};
        Vec2 arm = hc->GetObject()->Position().xy();
        hc->lineCol->SetPoints({from - arm, to - arm});
        for (int f = 0; f < 150 && !map->isFinished; ++f) Frames(1);
        EXPECT_TRUE(block->isLosed) << "the arm lay across it and it did not notice";
        EXPECT_TRUE(hc->isStop || hc->isBack) << "the hand is frozen or sent back";
        EXPECT_TRUE(map->isFinished) << "the loss reaches the level map";
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedObstacles, ::testing::ValuesIn(AllShippedLevels()), ShippedLevelName);

} // namespace
