// How far the hand trails a natural drag on the shipped level 1, with the play camera where the game
// scene puts it: a straight drag from the hand to the cake in half a second and in one second, then
// the finger stops. The hand must end within the cake's width of the finger. The lag is printed, so
// the same test measures it:
//   build/release/tests/test_game_gameplay --gtest_filter='HandKeepsUp*'
#include "engine/physics/BoxCollider2D.h"
#include "tests/game/gameplay/HandTestKit.h"

#include <cstdio>

using namespace zv;
using namespace zvtest;

namespace {

const std::string kAssets = std::string(ZAVUZ_SOURCE_DIR) + "/assets";

struct HandKeepsUp : HandLevel {
    std::string LevelFile() const override { return kAssets + "/Mode0/Level 1.json"; }
    void SetUp() override {
        HandLevel::SetUp();
        // The depth the reach eases by is the main camera's distance from the play plane: take the
        // game scene's.
        Json scene;
        std::string error;
        ASSERT_TRUE(Assets::ReadJson(kAssets + "/scenes/game.json", scene, &error)) << error;
        for (const auto& o : scene["objects"])
            if (o.value("name", "") == "Main Camera") camera->GetObject()->SetPosition({0, 0, o["position"][2].get<float>()});
    }
};

TEST_F(HandKeepsUp, ANaturalDragEndsWithTheHandWithinTheTargetsWidthOfTheFinger) {
    Object* cake = Live("Cake");
    ASSERT_NE(cake, nullptr);
    auto* box = cake->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    const float width = std::min(box->size->x, box->size->y);
    for (float seconds : {0.5f, 1.0f}) {
        SCOPED_TRACE(seconds);
        if (seconds > 0.5f) {
            map->SetUp(1);
            hc = Find<HandControll>("Arm");
            cake = Live("Cake");
            Frames(1);
        }
        Frames(1);
        Grab();
        Vec2 from = finger, to = cake->Position().xy();
        const int steps = int(seconds / kStep + 0.5f);
        for (int i = 1; i <= steps; ++i) MoveFinger(from + (to - from) * (float(i) / float(steps)));
        float lag = Vec2::Distance(HandAt(), finger);
        std::printf("lag at the end of a %.1f s drag over %.2f units: %.2f units (%.0f px); the cake is %.2f wide\n",
                    double(seconds), double(Vec2::Distance(from, to)), double(lag), double(lag * 100), double(width));
        EXPECT_LT(lag, width);
        Up();
    }
}

} // namespace
