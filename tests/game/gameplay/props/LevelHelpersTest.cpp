// The small helpers levels are wired from: the rope, the animation relay, the background switch,
// the pointer probe and the object that hides itself.
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/scene/SpriteRenderer.h"
#include "game/gameplay/AnimatorAction.h"
#include "game/gameplay/BackGroundManager.h"
#include "game/gameplay/MouseDectector.h"
#include "game/gameplay/TouchHandler.h"
#include "game/gameplay/TouchListener.h"
#include "game/gameplay/hideObj.h"
#include "game/gameplay/lineMag.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/game/gameplay/props/PropsTestKit.h"

using namespace zv;
using namespace zvprops;

namespace {

using Helpers = PropsWorld;

TEST_F(Helpers, TheRopeKeepsItsWidthAndSpansItsEndsLessTheOffset) {
    Object* top = Make("Hook", {0, 4, 0});
    Object* bottom = Make("Weight", {0, 1, 0});
    auto* sr = Make("Rope")->AddComponent<SpriteRenderer>();
    sr->drawMode = SpriteDrawMode::Sliced;
    sr->size = {0.32f, 1};
    auto* rope = sr->GetObject()->AddComponent<lineMag>();
    rope->line = Ref<SpriteRenderer>(sr);
    rope->obj1 = Ref<Object>(top);
    rope->obj2 = Ref<Object>(bottom);
    rope->offset = 0.5f;
    Frames(1);
    // Hook and weight start 3 apart, so the length is 3 - 0.5 = 2.5. It goes into size.y; size.x
    // must stay at the 0.32 set above.
    EXPECT_EQ(sr->size, (Vec2{0.32f, 2.5f}));
    bottom->SetPosition({3, 0, 0}); // 3-4-5
    Frames(1);
    EXPECT_EQ(sr->size, (Vec2{0.32f, 4.5f}));
}

TEST_F(Helpers, TheAnimationRelayPassesStartAndEndUntilFinished) {
    auto* relay = Make("Door")->AddComponent<AnimatorAction>();
    int starts = 0, ends = 0;
    relay->startAction.AddListener([&] { ++starts; });
    relay->endAction.AddListener([&] { ++ends; });
    auto& r = Registry::Get();
    // As animation events call them: by name.
    ASSERT_TRUE(r.Call(relay, "StartAnim"));
    ASSERT_TRUE(r.Call(relay, "EndAnim"));
    EXPECT_EQ(starts + ends, 2);
    ASSERT_TRUE(r.Call(relay, "Setfinish", true));
    r.Call(relay, "StartAnim");
    r.Call(relay, "EndAnim");
    EXPECT_EQ(starts + ends, 2) << "finished: quiet";
    // Finished is a flag, not a final state: once cleared it lets events through again, and ends
    // goes from 1 to 2.
    r.Call(relay, "Setfinish", false);
    r.Call(relay, "EndAnim");
    EXPECT_EQ(ends, 2);
}

TEST_F(Helpers, TheBackgroundShowsAnEntryByIdAndOnlyLogsForAMode) {
    auto* bg = Make("Background")->AddComponent<SpriteRenderer>();
    Object* mo = Make("Manager");
    auto* manager = mo->AddComponent<BackGroundManager>();
    // No frame has run yet, so the instance has to be set while the component is being added.
    EXPECT_EQ(BackGroundManager::Instance(), manager);
    manager->backGroundImg = Ref<SpriteRenderer>(bg);
    manager->bgSprites = {Sprite("sprites/backgrounds/kitchen.svg"), Sprite("sprites/backgrounds/beach.svg")};
    ASSERT_TRUE(Registry::Get().Call(manager, "Set", 1));
    EXPECT_EQ(bg->sprite.path, "sprites/backgrounds/beach.svg");

    test::LogCapture log;
    // Valid indices are 0 and 1. The calls miss by one on each side, 2 past the end and -1 before
    // the start, and each logs one warning.
    manager->Set(2);
    manager->Set(-1);
    EXPECT_EQ(bg->sprite.path, "sprites/backgrounds/beach.svg") << "out of range: unchanged";
    EXPECT_EQ(log.Count(LogLevel::Warning, {"BackGroundManager"}), 2);
    // The GameMode overload does not index the list, and Clear does not blank the picture: the
    // sprite path stays as the last valid index left it.
    manager->Set(GameMode::Mode2);
    manager->Clear();
    EXPECT_EQ(log.Count(LogLevel::Info, {"set by mode: Mode2"}), 1);
    EXPECT_EQ(bg->sprite.path, "sprites/backgrounds/beach.svg");
}

TEST_F(Helpers, ThePointerProbeNamesWhatIsUnderAPressAndTellsItsListener) {
    Make("Touch")->AddComponent<TouchHandler>();
    auto* probe = Make("Probe")->AddComponent<MouseDectector>();
    // A bit mask, not a layer number: 1 << 3 is 8, which matches the bell's layer 3, while layer 0
    // would need the bit value 1.
    probe->_layerMask = 1 << 3;
    Object* bell = Make("Bell", {2, 3, 0});
    bell->layer = 3;
    bell->AddComponent<BoxCollider2D>()->size = {1, 1};
    bell->AddComponent<TouchListener>();
    Object* rock = Make("Rock", {-2, 3, 0}); // on layer 0: not probed
    rock->AddComponent<BoxCollider2D>()->size = {1, 1};
    Frames(1);
    EXPECT_EQ(TouchHandler::cam, camera) << "taken before its first frame";

    test::LogCapture log;
    // One whole press takes three frames: down, a small move while held, up. The point is given in
    // world units and goes through Screen, so (2.2, 2.9) is pushed as (760, 670); GetMousePosition
    // has to turn it back.
    auto press = [&](Vec2 at) {
        Input::PushPointer(0, PointerEvent::Down, Screen(at));
        Frames(1);
        EXPECT_NEAR(Vec3::Distance(TouchHandler::GetMousePosition(), {at, 0}), 0, 1e-4f);
        Input::PushPointer(0, PointerEvent::Move, Screen(at + Vec2{0.1f, 0})); // held: no new press
        Frames(1);
        Input::PushPointer(0, PointerEvent::Up, Screen(at));
        Frames(1);
    };
    // The bell's box covers x 1.5 to 2.5 and y 2.5 to 3.5. The press and the held point at (2.3,
    // 2.9) are both inside, so a probe that also fired while held would count 2.
    press({2.2f, 2.9f});
    EXPECT_EQ(log.Count(LogLevel::Info, {"Mouse is over Bell."}), 1);
    EXPECT_EQ(log.Count(LogLevel::Info, {"HOHOHO"}), 1);
    press({-2, 3});
    press({0, 0});
    EXPECT_EQ(log.Count(LogLevel::Info, {"Mouse is over"}), 1) << "the rock's layer is masked out; nothing at the origin";
    EXPECT_EQ(log.Count(LogLevel::Info, {"HOHOHO"}), 1);
}

TEST_F(Helpers, AHiddenHelperHidesItselfBeforeItsFirstFrame) {
    Object* guide = Make("Guide");
    guide->AddComponent<hideObj>();
    // Adding the component does not hide the object yet; that happens within the next frame.
    EXPECT_TRUE(guide->ActiveSelf());
    Frames(1);
    EXPECT_FALSE(guide->ActiveSelf());
}

} // namespace
