// The hint path's vertices, showing it, the firework sets and their sound, and the effect pools.
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "game/audio/SoundManager.h"
#include "game/gameplay/EffectManager.h"
#include "game/gameplay/EffectSpot.h"
#include "game/gameplay/HintSetUp.h"
#include "game/gameplay/ImpactPuff.h"
#include "tests/engine/store/LogCapture.h"
#include "tests/game/gameplay/props/PropsTestKit.h"

#include <set>
#include <vector>

using namespace zv;
using namespace zvprops;

namespace {

struct Overlay : PropsWorld {
    // Builds a hint whose own object stands at (5, 5, 0), away from the corners, so a path laid
    // relative to that object would miss the expected vertices. The line and corners are filled in
    // after AddComponent, which works because the path is laid in the first frame; call Frames(1)
    // before reading it.
    HintSetUp* Hint(const std::vector<Vec3>& corners) {
        Object* o = Make("HintPath", {5, 5, 0});
        auto* line = o->AddComponent<LineRenderer>();
        auto* hint = o->AddComponent<HintSetUp>();
        hint->line = Ref<LineRenderer>(line);
        for (size_t i = 0; i < corners.size(); ++i)
            hint->point.emplace_back(Make("P" + std::to_string(i), corners[i]));
        return hint;
    }
};

// Compares within a tolerance, as repeated steps of 0.4 are not exact in floats. The ASSERT leaves
// only this helper, which keeps the loop inside both lists, and the calling test goes on.
void ExpectPath(const std::vector<Vec3>& got, const std::vector<Vec3>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(Vec3::Distance(got[i], want[i]), 0, 1e-5f) << "vertex " << i;
}

TEST_F(Overlay, TheHintPathHasAVertexEvery04UnitsCountedOnAcrossCorners) {
    struct Case {
        const char* what;
        std::vector<Vec3> corners;
        std::vector<Vec3> vertices;
    };
    // The last vertex lies past the end by whatever length was left over, not a full step on. In
    // the diagonal, 0.5 long, the first vertex is at 0.4, which is (0.24, 0.32); 0.1 is left, so
    // the next is at 0.5 + 0.1 = 0.6, which is (0.36, 0.48). At the corner, 0.6 - 0.4 leaves 0.2,
    // putting the second vertex at (0.6, 0.2); 0.4 more ends exactly on the last point, so nothing
    // follows.
    const std::vector<Case> cases{
        {"1 unit: 0.4, 0.8 and the carry of 0.2 past the end", {{1, 1, 0}, {1, 2, 0}}, {{1, 1.4f, 0}, {1, 1.8f, 0}, {1, 2.2f, 0}}},
        {"exactly 0.8: the second on the last point, nothing after", {{0, 0, 0}, {0.8f, 0, 0}}, {{0.4f, 0, 0}, {0.8f, 0, 0}}},
        {"one point: nothing", {{2, 2, 0}}, {}},
        {"round a corner: 0.2 carried into the second leg", {{0, 0, 0}, {0.6f, 0, 0}, {0.6f, 0.6f, 0}},
         {{0.4f, 0, 0}, {0.6f, 0.2f, 0}, {0.6f, 0.6f, 0}}},
        {"a diagonal of 0.5: one vertex, then 0.1 beyond", {{0, 0, 0}, {0.3f, 0.4f, 0}},
         {{0.24f, 0.32f, 0}, {0.36f, 0.48f, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case is checked twice: on the bare calculation, then on the line the component
        // fills in its first frame.
        ExpectPath(HintSetUp::PathVertices(c.corners), c.vertices);
        HintSetUp* hint = Hint(c.corners);
        Frames(1);
        ExpectPath(hint->line->positions, c.vertices);
        EXPECT_FALSE(hint->IsShown()) << "hidden until the hint is taken";
        EXPECT_EQ(hint->t, (Vec3{5, 5, 0}));
    }
}

TEST_F(Overlay, ShowingTheHintTwiceShowsTheSameLineLaidAtTheStart) {
    HintSetUp* hint = Hint({{0, 0, 0}, {0, 2, 0}});
    Frames(1);
    // A copy, since comparing the line with itself after showing would prove nothing.
    std::vector<Vec3> laid = hint->line->positions;
    hint->point[1]->SetPosition({3, 3, 0}); // moved after the start: the path stays as laid
    for (int i = 0; i < 2; ++i) {
        // Called by name through the registry, so a method that is no longer registered fails here
        // too. The second round catches a ShowHint that adds vertices again.
        ASSERT_TRUE(Registry::Get().Call(hint, "ShowHint"));
        Frames(1);
        EXPECT_TRUE(hint->IsShown());
        EXPECT_EQ(hint->line->positions, laid);
    }
}

struct Effects : PropsWorld {
    EffectManager* manager = nullptr;
    // Needs Manager() first, because the bursts become children of the manager's object. They
    // start inactive and with playOnEnable off, so a burst found playing was started by the
    // manager and not by its own activation.
    std::vector<ParticleSystem*> Burst(const std::string& name, int n) {
        std::vector<ParticleSystem*> out;
        for (int i = 0; i < n; ++i) {
            Object* o = Make(name + std::to_string(i), {}, manager->GetObject());
            o->SetActive(false);
            auto* ps = o->AddComponent<ParticleSystem>();
            ps->playOnEnable = false;
            out.push_back(ps);
        }
        return out;
    }
    // The effect names are set after AddComponent but before any frame, since the pools are built
    // from them in the first one.
    void Manager(std::vector<std::string> effects) {
        manager = Make("EffectManager")->AddComponent<EffectManager>();
        manager->effects = std::move(effects);
    }
    // Counts over the device's whole history, so the expected values are running totals. The clip
    // name and the 0.6 volume must both match; the comparison adds 1 or 0 to the count.
    int FireworkSounds() const {
        int n = 0;
        for (auto& p : device->History()) n += p.clip.find("firework") != std::string::npos && std::abs(p.volume - 0.6f) < 1e-4f;
        return n;
    }
};

TEST_F(Effects, FireworkSetsPlayAndStopByNameAndTheSecondSoundsEvenWhenEmpty) {
    const Object* sound = Assets::LoadTemplate("prefabs/SoundManager");
    ASSERT_NE(sound, nullptr);
    // Put in the world before the first play, as the count below relies on sounds that reached the
    // audio device.
    Assets::Instantiate(sound);
    Manager({});
    // Checked before the first frame: the instance is already set once the component has been
    // added.
    EXPECT_EQ(EffectManager::Instance(), manager);
    Frames(1);

    ASSERT_TRUE(Registry::Get().Call(manager, "PlayFireWork2")) << "empty fireworks2";
    Frames(1);
    EXPECT_EQ(FireworkSounds(), 1) << "firework at 0.6";

    auto first = Burst("A", 2), second = Burst("B", 1);
    for (auto* ps : first) manager->fireworks.emplace_back(ps);
    for (auto* ps : second) manager->fireworks2.emplace_back(ps);
    struct Step {
        const char* method;
        bool firstOn, secondOn;
    };
    // The steps build on each other, so their order matters. Each row gives the state of both sets
    // after its call: starting the second leaves the first on, and stopping the first leaves the
    // second on. No frame runs in between, so the calls must take effect at once.
    for (Step s : {Step{"PlayFireWork", true, false}, Step{"PlayFireWork2", true, true}, Step{"StopFireWork", false, true},
                   Step{"StopFireWork2", false, false}}) {
        SCOPED_TRACE(s.method);
        ASSERT_TRUE(Registry::Get().Call(manager, s.method));
        for (auto* ps : first) {
            EXPECT_EQ(ps->Obj().ActiveSelf(), s.firstOn);
            EXPECT_EQ(ps->IsPlaying(), s.firstOn);
        }
        EXPECT_EQ(second[0]->Obj().ActiveSelf(), s.secondOn);
        EXPECT_EQ(second[0]->IsPlaying(), s.secondOn);
    }
    // One from the call on the empty set and one from the PlayFireWork2 step make 2; PlayFireWork
    // and the two stops add none.
    EXPECT_EQ(FireworkSounds(), 2) << "only the second set has a sound";
}

TEST_F(Effects, APoolStartsWithFourHiddenCopiesGrowsWhenAllAreBusyAndReusesFreedOnes) {
    Manager({"prefabs/effects/ImpactPuff"});
    Frames(1);
    ASSERT_EQ(manager->list.size(), 1u);
    ASSERT_EQ(manager->list[0].size(), 4u);
    for (auto& e : manager->list[0]) {
        ASSERT_TRUE(e);
        EXPECT_EQ(e->Obj().Parent(), manager->GetObject());
        EXPECT_FALSE(e->Obj().ActiveSelf());
        EXPECT_FALSE(e->isUsing);
    }
    // A set of addresses: it reaches 5 only if the five effects handed out are five different
    // objects.
    std::set<EffectAbstract*> taken;
    for (int i = 0; i < 5; ++i) {
        // Get only picks a free effect; Active is what marks it busy. Without the Active call the
        // next Get would find the same one still free, and the pool would not grow at the fifth
        // turn.
        EffectAbstract* e = manager->Get(0);
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->isUsing);
        e->Active(Vec3{float(i), 1, 0});
        EXPECT_TRUE(e->IsUsing());
        EXPECT_TRUE(e->Obj().ActiveSelf());
        EXPECT_EQ(e->Obj().Position(), (Vec3{float(i), 1, 0}));
        taken.insert(e);
    }
    EXPECT_EQ(taken.size(), 5u) << "a busy effect is never handed out twice";
    EXPECT_EQ(manager->list[0].size(), 5u) << "the fifth was made when all four were busy";
    EXPECT_EQ(manager->GetObject()->ChildCount(), 5);

    // The division is cut to whole frames, and the two extra cover the lost fraction and the frame
    // in which the puffs end.
    Frames(int(0.6f / kStep) + 2); // the puffs' time is up
    for (auto& e : manager->list[0]) EXPECT_FALSE(e->isUsing);
    // Freed copies stay in the pool in their old order, so the search starts again at the first
    // and the size stays at 5.
    EXPECT_EQ(manager->Get(0), manager->list[0][0].Get()) << "the first free one";
    EXPECT_EQ(manager->list[0].size(), 5u);
}

TEST_F(Effects, TheScenePrefabCarriesBothFireworkSetsHiddenAndThePuffPool) {
    const Object* original = Assets::LoadTemplate("prefabs/effects/EffectManager");
    ASSERT_NE(original, nullptr);
    manager = Assets::Instantiate(original)->GetComponent<EffectManager>();
    ASSERT_NE(manager, nullptr);
    Frames(1);
    EXPECT_EQ(manager->fireworks.size(), 3u);
    EXPECT_EQ(manager->fireworks2.size(), 2u);
    // Goes over pointers to the two lists, so the manager's own entries are checked and not
    // copies.
    for (auto* set : {&manager->fireworks, &manager->fireworks2})
        for (auto& fx : *set) {
            ASSERT_TRUE(fx);
            EXPECT_FALSE(fx->Obj().ActiveSelf()) << "hidden until played";
        }
    ASSERT_EQ(manager->list.size(), 1u);
    EXPECT_EQ(manager->list[0].size(), 4u);
    // Callers ask for pools by index, so the order of the names in the prefab matters: another
    // effect put first would change what pool 0 gives.
    EXPECT_NE(dynamic_cast<ImpactPuff*>(manager->Get(0)), nullptr) << "pool 0 is the impact puff";
}

TEST_F(Effects, ALevelPlaysAPuffThroughItsSpotAndBadPoolsAreReported) {
    // Set up before the first frame, since the error about the bad template is logged while the
    // pools are built.
    test::LogCapture log;
    Manager({"prefabs/effects/ImpactPuff", "prefabs/effects/NoSuchEffect"});
    // No pool is chosen on the spot, and the puff is then found in pool 0, at the spot's own
    // position.
    auto* spot = Make("Spike", {2, -3, 0})->AddComponent<EffectSpot>();
    Frames(1);
    EXPECT_EQ(log.Count(LogLevel::Error, {"EffectManager", "NoSuchEffect"}), 1) << "said once, when the pools are built";
    ASSERT_TRUE(Registry::Get().Call(spot, "Play"));
    // Nothing was in use before, so Play must have taken the first copy.
    EffectAbstract* puff = manager->list[0][0].Get();
    EXPECT_TRUE(puff->isUsing);
    EXPECT_EQ(puff->Obj().Position(), (Vec3{2, -3, 0}));
    auto* impact = dynamic_cast<ImpactPuff*>(puff);
    ASSERT_NE(impact, nullptr);
    EXPECT_TRUE(impact->fx->IsPlaying());

    // The bad template keeps its index, so asking for 1 gives null with no second error. Index 2
    // is past the two names and gets a warning instead.
    EXPECT_EQ(manager->Get(1), nullptr) << "a template that does not load";
    EXPECT_EQ(manager->Get(2), nullptr) << "no such pool";
    EXPECT_EQ(log.Count(LogLevel::Error, {"EffectManager", "NoSuchEffect"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"no effect pool 2"}), 1);
}

} // namespace
