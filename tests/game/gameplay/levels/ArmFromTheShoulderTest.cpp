// In every shipped level the arm leaves the body at the character's shoulder, whatever the level file
// puts where, and is drawn the way the character draws its own arm: over the body, under the sleeve
// and the head, with the hand on top; the skeleton's own arm is left out while the line shows.
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/scene/SpriteRenderer.h"
#include "tests/game/gameplay/levels/ShippedCatalogue.h"

using namespace zv;
using namespace zvtest;

namespace {

using ShippedArm = ShippedLevelInPlay;

std::pair<int, int> Place(SortPlace p) { return {int(p.layer), p.order}; }

TEST_P(ShippedArm, LeavesFromTheShoulderAndPassesUnderTheHead) {
    Frames(1);
    ASSERT_TRUE(hc->ani && hc->ani->ani);
    SkeletonAnimation& body = *hc->ani->ani;
    ASSERT_TRUE(body.IsLoaded());
    Vec3 shoulder = body.BoneWorldPosition(HandControll::kShoulderBone);
    EXPECT_NEAR(LineAt(0).x, shoulder.x, 1e-4f);
    EXPECT_NEAR(LineAt(0).y, shoulder.y, 1e-4f);
    EXPECT_EQ(LineAt(0).z, 0.0f) << "in the play plane";
    EXPECT_EQ(LineEnd(), hc->OriginalHandPos->Position()) << "the hand starts where the level puts it";
    EXPECT_LT(Vec2::Distance(shoulder.xy(), HandAt()), 1.2f) << "an arm's length from the shoulder";

    // Sorted: the body, the arm, the sleeve and head, the hand.
    const std::pair<int, int> arm{int(Line().sortingLayer), Line().sortingOrder};
    ASSERT_EQ(body.PassCount(), 2);
    EXPECT_LT(Place(body.PassPlace(0)), arm);
    EXPECT_LT(arm, Place(body.PassPlace(1)));
    auto* palm = HandObj()->GetComponent<SpriteRenderer>();
    ASSERT_NE(palm, nullptr);
    EXPECT_LT(Place(body.PassPlace(1)), (std::pair{int(palm->sortingLayer), palm->sortingOrder}));

    const SkeletonData& data = body.Skeleton().Data();
    const int front = data.FindSlot(body.frontSlot);
    ASSERT_GE(front, 0) << "the character has the slot the head pass starts at";
    EXPECT_GE(data.FindSlot("head"), front);
    for (const char* slot : HandControll::kDrawnArmSlots) {
        SCOPED_TRACE(slot);
        int i = data.FindSlot(slot);
        ASSERT_GE(i, 0);
        EXPECT_LT(i, front) << "the drawn arm belongs to the body pass";
        EXPECT_TRUE(body.StoodIn(i)) << "the line stands in for the drawn arm";
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, ShippedArm, ::testing::ValuesIn(AllShippedLevels()), ShippedLevelName);

} // namespace
