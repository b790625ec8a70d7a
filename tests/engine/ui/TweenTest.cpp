/*
 * Checks that tweens reach their goal exactly and report it once, and how they end, replace each
 * other and follow time. A test starts a tween on an object, may chain options on the returned
 * handle, and lets the world run for some seconds, which moves the tween along. Active tweens and
 * the time scale are shared state behind static calls, so leftovers are checked for and a changed
 * time scale is set back. The easing curves are also checked on their own, without a world.
 */
#include "UiTestKit.h"

using namespace zv;
using namespace zvtest;

namespace {

// ---- every kind and ease lands exactly on its goal, then calls back once ----

struct EndCase {
    const char* name;
    Ease ease;
    std::function<Tween(Object*, Image*)> start;
    std::function<bool(Object*, Image*)> atGoal; // exact comparison
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class TweenEnds : public UiTest, public ::testing::WithParamInterface<EndCase> {};

// None of these has an exact binary value, so a last step that interpolates and rounds could miss
// the == comparison; the goal itself has to be written.
constexpr Vec3 kGoal{0.1f, 0.7f, 0.3f};

TEST_P(TweenEnds, ExactlyOnTheGoalValue) {
    Object* o = world->CreateObject("Thing");
    auto* img = o->AddComponent<Image>();
    int done = 0;
    GetParam().start(o, img).SetEase(GetParam().ease).OnComplete([&] { ++done; });
    // The tweens last 0.3 s: still on the way at 0.25, finished at 0.35, and at 0.55 the callback
    // must not have come a second time.
    world->RunFor(0.25);
    EXPECT_FALSE(GetParam().atGoal(o, img));
    EXPECT_EQ(done, 0);
    world->RunFor(0.1);
    EXPECT_TRUE(GetParam().atGoal(o, img));
    EXPECT_EQ(done, 1);
    world->RunFor(0.2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

std::vector<EndCase> EndCases() {
    auto move = [](Object* o, Image*) { return Tween::Move(o, kGoal, 0.3f); };
    auto atMove = [](Object* o, Image*) { return o->Position() == kGoal; };
    std::vector<EndCase> cases;
    // Counts on the enum running from 0 without gaps and on InOutBounce being its last value; an
    // ease added after it would not be tested here. The names become test names, so those pushed
    // below must differ from the ease names.
    for (int e = 0; e <= int(Ease::InOutBounce); ++e)
        cases.push_back({EnumName(Ease(e)), Ease(e), move, atMove});
    cases.push_back({"MoveLocal", Ease::OutQuad, [](Object* o, Image*) { return Tween::MoveLocal(o, kGoal, 0.3f); },
                     [](Object* o, Image*) { return o->LocalPosition() == kGoal; }});
    cases.push_back({"Scale", Ease::OutBack, [](Object* o, Image*) { return Tween::Scale(o, kGoal, 0.3f); },
                     [](Object* o, Image*) { return o->LocalScale() == kGoal; }});
    cases.push_back({"Rotate", Ease::InOutCubic, [](Object* o, Image*) { return Tween::Rotate(o, 123.4f, 0.3f); },
                     [](Object* o, Image*) { return o->LocalRotation() == 123.4f; }});
    cases.push_back({"FadeImage", Ease::Linear, [](Object*, Image* i) { return Tween::Fade(i, 0.37f, 0.3f); },
                     [](Object*, Image* i) { return i->color.a == 0.37f; }});
    cases.push_back({"FadeGroupOfTheObject", Ease::OutQuad,
                     [](Object* o, Image*) {
                         // Fading an object works on its CanvasGroup, so one is added first;
                         // FadeImage covers the image's own alpha.
                         o->AddComponent<CanvasGroup>();
                         return Tween::Fade(o, 0.37f, 0.3f);
                     },
                     [](Object* o, Image*) { return o->GetComponent<CanvasGroup>()->alpha == 0.37f; }});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Ui, TweenEnds, ::testing::ValuesIn(EndCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- lifetime, replacement and time modes ----

TEST_F(UiTest, ATweenOnADestroyedObjectEndsSilently) {
    Object* o = world->CreateObject("Icon");
    Object* other = world->CreateObject("Other");
    int done = 0;
    Tween t = Tween::Move(o, {10, 0, 0}, 1).OnComplete([&] { ++done; });
    Tween::Fade(o->AddComponent<Image>(), 0, 1).OnComplete([&] { ++done; });
    Tween kept = Tween::Scale(other, {2, 2, 2}, 0.5f);
    world->RunFor(0.3);
    // Both tweens on this object are 0.3 s into their 1 s. They end with it and their callbacks
    // stay silent.
    world->Destroy(o);
    world->RunFor(1);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(other->LocalScale(), Vec3(2, 2, 2)) << "other tweens are untouched";
    t.SetEase(Ease::Linear).Kill(); // a handle outliving its tween is harmless
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(UiTest, ANewTweenOnTheSameValueStartsFromWhereItIs) {
    Object* hand = world->CreateObject("Hand");
    int firstDone = 0, secondDone = 0;
    Tween::Move(hand, {100, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++firstDone; });
    Tween::Scale(hand, {3, 3, 3}, 2); // another value: keeps running
    world->RunFor(0.5);
    Vec3 mid = hand->Position();
    EXPECT_NEAR(mid.x, 50, 1.0f);
    Tween::Move(hand, {0, 100, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++secondDone; });
    world->Frame();
    // The way from (50, 0) to (0, 100) is about 112 long, so a sixtieth of a second covers under
    // 2; restarting from the origin would be a jump of 50.
    EXPECT_LT(Vec3::Distance(hand->Position(), mid), 3.0f) << "no jump back to where the first one began";
    world->RunFor(1.1);
    EXPECT_EQ(hand->Position(), Vec3(0, 100, 0));
    EXPECT_EQ(firstDone, 0) << "the replaced tween ends without its call";
    EXPECT_EQ(secondDone, 1);
    EXPECT_GT(hand->LocalScale().x, 1.5f);
}

TEST_F(UiTest, TweensRunOnTheirTimeAndOnInactiveObjects) {
    Object* a = world->CreateObject("Scaled");
    Object* b = world->CreateObject("Unscaled");
    b->SetActive(false);
    Tween::MoveLocal(a, {1, 0, 0}, 0.5f);
    Tween::MoveLocal(b, {1, 0, 0}, 0.5f).SetUnscaled();
    // Scale 0 holds the first tween without ending it: it finishes once the scale is 1 again. The
    // scale is global, so it must not stay at 0 for later tests.
    Time::SetTimeScale(0);
    world->RunFor(1);
    EXPECT_EQ(a->LocalPosition(), Vec3(0, 0, 0)) << "game time is frozen";
    EXPECT_EQ(b->LocalPosition(), Vec3(1, 0, 0)) << "unscaled, and inactive objects still move";
    Time::SetTimeScale(1);
    world->RunFor(1);
    EXPECT_EQ(a->LocalPosition(), Vec3(1, 0, 0));
}

TEST_F(UiTest, ATweenedUiElementKeepsItsLayoutPosition) {
    Object* canvas = MakeCanvas("Canvas");
    Object* icon = MakeImage(canvas, "Icon", {50, 50}, {-200, 0});
    Object* target = MakeImage(canvas, "Counter", {50, 50}, {300, 700});
    Tween::Move(icon, target->Position(), 0.25f);
    world->RunFor(0.5);
    EXPECT_LT(Vec3::Distance(icon->Position(), target->Position()), 1e-3f);
    // Both elements hang from the canvas centre, so the icon's anchored position becomes the
    // counter's own (300, 700).
    Vec2 anchored = icon->GetComponent<UiRect>()->AnchoredPosition();
    EXPECT_NEAR(anchored.x, 300, 1e-3f);
    EXPECT_NEAR(anchored.y, 700, 1e-3f);
    world->RunFrames(3);
    EXPECT_LT(Vec3::Distance(icon->Position(), target->Position()), 1e-3f) << "the layout keeps the move";
}

TEST(Easing, CurvesHaveTheirShape) {
    struct Case {
        Ease ease;
        float half; // value at t = 0.5
    } cases[] = {{Ease::Linear, 0.5f},        {Ease::InQuad, 0.25f},       {Ease::OutQuad, 0.75f},
                 {Ease::InOutQuad, 0.5f},     {Ease::InCubic, 0.125f},     {Ease::OutCubic, 0.875f},
                 {Ease::InOutCubic, 0.5f},    {Ease::InBack, -0.0876975f}, {Ease::OutBack, 1.0876975f},
                 {Ease::InOutBack, 0.5f},     {Ease::OutElastic, 1.015625f}, {Ease::InElastic, -0.015625f},
                 {Ease::InOutElastic, 0.5f},  {Ease::OutBounce, 0.765625f}, {Ease::InBounce, 0.234375f},
                 {Ease::InOutBounce, 0.5f}};
    // The ends are compared exactly, the middle within a tolerance. An In curve and its Out
    // partner mirror each other, so their middles add up to 1, as 0.234375 + 0.765625 do for
    // bounce.
    for (auto& c : cases) {
        EXPECT_EQ(Easing::Evaluate(c.ease, 0), 0.0f) << EnumName(c.ease);
        EXPECT_EQ(Easing::Evaluate(c.ease, 1), 1.0f) << EnumName(c.ease);
        EXPECT_NEAR(Easing::Evaluate(c.ease, 0.5f), c.half, 1e-5f) << EnumName(c.ease);
    }
    // Without the clamp the back curve would run on past its end, to about 5.4 at t = 2.
    EXPECT_EQ(Easing::Evaluate(Ease::OutBack, 2), 1.0f) << "clamped";
}

} // namespace
