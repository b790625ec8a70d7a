// The catalogue and the level maps: loading, the master copy and the live copies, the tutorial
// rule, the outcome of an attempt, hints by type, and the shuffle behind random play.
#include "LevelFlowKit.h"

#include "game/gameplay/HintSetUp.h"

#include <array>
#include <numeric>

using namespace flowtest;
using zv::LogLevel;

namespace {

TEST(Catalogue, EachModeHasItsLevelCountAndTemplatePath) {
    // Built on the stack with no world or scene object, so counts and paths must be available
    // without loading anything.
    LevelManager lm;
    struct Case {
        GameMode mode;
        int total;
    };
    for (Case c : {Case{GameMode::Mode0, 275}, Case{GameMode::Mode1, 70}, Case{GameMode::Mode2, 70}, Case{GameMode::Mode3, 60}})
        EXPECT_EQ(lm.GetTotalLevel(c.mode), c.total) << ModeName(c.mode);
    EXPECT_EQ(LevelManager::TemplatePath(12, GameMode::Mode0), "Mode0/Level 12");
    EXPECT_EQ(LevelManager::TemplatePath(5, GameMode::Mode3), "Mode3/Level 5");
}

TEST_F(LevelFlow, ARetryReplaysTheLoadedTemplateInAFreshCopy) {
    // Without this the later check that the template is loaded would prove nothing about Start.
    ASSERT_FALSE(zv::Assets::IsTemplateLoaded("Mode1/Level 5"));
    Start(5, GameMode::Mode1);
    ZavuzAradLevelMap* map = Map();
    ASSERT_TRUE(map);
    zv::Object* root = map->GetObject();
    EXPECT_EQ(root->name, "Level 5");
    EXPECT_EQ(root->Parent(), lm->GetObject());
    EXPECT_TRUE(zv::Assets::IsTemplateLoaded("Mode1/Level 5"));
    EXPECT_EQ(Logged(LogLevel::Info, {"LEVEL MANAGER: 5 mode 1"}), 1);

    // The first child is the master, kept inactive as the source for every copy; the map's content
    // points at the live copy made from it.
    zv::Object* master = root->Child(0);
    zv::Object* map0 = map->content.Get();
    ASSERT_TRUE(map0);
    EXPECT_EQ(map0->name, "map0");
    EXPECT_FALSE(master->ActiveSelf());
    EXPECT_TRUE(map0->ActiveInHierarchy());
    EXPECT_EQ(map->dynamicContent.Get(), map0->Child(0));
    EXPECT_EQ(map->staticContent.Get(), map0->Child(1));
    // Unlike dynamicContent and staticContent, which point into the live copy, dynamicObj stays on
    // the master.
    EXPECT_EQ(map->dynamicObj.Get(), master->FindChild("Dynamic"));
    // Only the live copy runs: the master's hand and cake were never created, although this
    // template was saved with its content active.
    EXPECT_EQ(Marker::Created()["hand"], 1);
    EXPECT_EQ(Marker::Created()["cake"], 1);
    auto* hand = map0->FindPath("Dynamic/Hand")->GetComponent<Marker>();
    // Copying redirects references that point inside the copied subtree, so the hand aims at its
    // own cake and not at the master's. The win event targets the root, which lies outside that
    // subtree, and so keeps its target.
    EXPECT_EQ(hand->target.Get(), map0->FindPath("Dynamic/Cake")) << "inside reference follows the copy";
    EXPECT_EQ(hand->onWin.Entries()[0].target.Get(), root) << "the outcome still reaches the map";

    // The template cache is dropped: a retry that read the template again would load it back.
    zv::Assets::UnloadUnused();
    gc->RetryFail();
    EXPECT_EQ(Map(), map) << "the same map object";
    EXPECT_FALSE(zv::Assets::IsTemplateLoaded("Mode1/Level 5"));
    EXPECT_TRUE(Sent("REPLAY_LEVEL_005"));
    zv::Object* map1 = map->content.Get();
    ASSERT_TRUE(map1);
    EXPECT_EQ(map1->name, "map1");
    EXPECT_TRUE(map1->ActiveInHierarchy());
    // Destruction is only requested here, so map0 can still be read. After the Frame call below
    // the pointer must not be used.
    EXPECT_TRUE(map0->IsDestroyRequested());
    EXPECT_FALSE(map0->ActiveSelf()) << "out of play before it goes at the end of the frame";
    EXPECT_EQ(Marker::Created()["hand"], 2);
    world->Frame();
    // With map0 gone the new copy is the last child, at index 2; an old copy left behind would
    // raise the count with every retry.
    ASSERT_EQ(root->ChildCount(), 3);
    EXPECT_EQ(root->Child(2), map1);
    EXPECT_FALSE(map->isFinished);
}

TEST_F(LevelFlow, AnotherLevelReplacesTheMapAndLeavingOnlyHidesIt) {
    Start(3, GameMode::Mode0);
    // A Ref turns empty when its object is destroyed, which lets the test tell hidden from
    // destroyed; a raw pointer would dangle.
    zv::Ref<zv::Object> level3(Map()->GetObject());
    gc->Close();
    EXPECT_TRUE(level3 && !level3->ActiveSelf()) << "hidden, not destroyed";
    Start(3, GameMode::Mode0);
    EXPECT_EQ(Map()->GetObject(), level3.Get()) << "the same level comes back without loading";
    Start(4, GameMode::Mode0);
    // The old map leaves at the end of the frame, so the Ref is tested only after one has run.
    world->Frame();
    EXPECT_FALSE(level3) << "loading another level destroys the previous one";
    ASSERT_EQ(lm->GetObject()->ChildCount(), 1);
    EXPECT_EQ(lm->GetObject()->Child(0)->name, "Level 4");
    // Only the level in play keeps its template: a run through the catalogue does not pile them up
    // (the bot's soak of 475 levels grew 13 MB before).
    EXPECT_FALSE(zv::Assets::IsTemplateLoaded("Mode0/Level 3"));
    EXPECT_TRUE(zv::Assets::IsTemplateLoaded("Mode0/Level 4"));
    // The template must also be dropped when the mode changes, not only when the number does.
    Start(5, GameMode::Mode1);
    EXPECT_FALSE(zv::Assets::IsTemplateLoaded("Mode0/Level 4"));
}

TEST_F(LevelFlow, TheTutorialShowsOnlyOnTheNewestUnlockedLevel) {
    struct Case {
        int unlocked;
        bool shown;
    };
    // Level 3 is the newest only while the unlocked count is exactly 3. At 4 it has already been
    // passed, so the tutorial stays hidden.
    for (Case c : {Case{3, true}, Case{4, false}, Case{9, false}}) {
        // Calling the fixture by hand gives each case its own world and record. The loop ends
        // after a SetUp, so gtest's own TearDown closes the last case. Pointers into the previous
        // world are invalid from here on.
        TearDown();
        SetUp();
        PrefInfo::SetTotalUnlockedLevel(c.unlocked, GameMode::Mode0);
        Start(3, GameMode::Mode0);
        zv::Object* tut = Map()->tut.Get();
        ASSERT_TRUE(tut);
        EXPECT_EQ(tut->name, "Tutorial");
        EXPECT_EQ(tut->ActiveSelf(), c.shown) << "unlocked " << c.unlocked;
        Map()->TurnOffTut();
        EXPECT_FALSE(tut->ActiveSelf()) << "the first touch of a target hides it";
        EXPECT_TRUE(Map()->content->ActiveSelf()) << "and nothing else";
    }
}

TEST_F(LevelFlow, OnlyTheFirstOutcomeOfAnAttemptCounts) {
    struct Case {
        const char* first;
        bool won;
    };
    for (Case c : {Case{"onLose", false}, Case{"onWin", true}}) {
        TearDown();
        SetUp();
        Start(3, GameMode::Mode0);
        auto* hand = Map()->content->FindPath("Dynamic/Hand")->GetComponent<Marker>();
        // The outcome arrives through the events wired in the template.
        if (c.won) {
            hand->onWin.Invoke();
            hand->onLose.Invoke();
        } else {
            hand->onLose.Invoke();
            hand->onWin.Invoke();
        }
        // One win sends two events with this prefix, LEVEL_WIN_003 and
        // LEVEL_WIN_MODE_Mode0_LV_003. A loss followed by a win must send neither, although the
        // loss is not yet recorded when the win arrives.
        EXPECT_EQ(CountSent("LEVEL_WIN_"), c.won ? 2 : 0) << c.first;
        EXPECT_EQ(gc->isLevelDone, c.won) << "a loss is recorded 0.2 s later";
        // The runs add up to 0.18 s and then 0.23 s, either side of the 0.2 s after which a loss
        // is recorded. A win is done from the start, so its value holds throughout.
        world->RunFor(0.18);
        EXPECT_EQ(gc->isLevelDone, c.won);
        world->RunFor(0.05);
        EXPECT_TRUE(gc->isLevelDone);
        EXPECT_EQ(CountSent("LEVEL_FAIL_"), c.won ? 0 : 1);
        EXPECT_EQ(PrefInfo::GetLevelStats(3, GameMode::Mode0), c.won ? "31" : "00");
        // Long enough for the pauses before either result screen, so exactly one of the two must
        // be showing.
        world->RunFor(1.5);
        EXPECT_EQ(Shown(ResultPanel::Instance()), c.won);
        EXPECT_EQ(Shown(ResultPanelFail::Instance()), !c.won);
        EXPECT_FALSE(Shown(GameUI::Instance()));
        if (c.won) {
            EXPECT_EQ(winText->text, "Cake is home") << "Mode0 shows the level's win text";
        }
    }
}

TEST_F(LevelFlow, TheHintShowsTheWayTheLevelAsks) {
    enum Shows { Nothing, Text, Picture, Line, Listener };
    struct Case {
        GameMode mode;
        int level;
        HintType type;
        Shows shows;
    };
    int heard = 0;
    // Mode1 with a text hint is the odd case: the same hint type that opens the panel in Mode0
    // shows nothing there.
    for (Case c : {Case{GameMode::Mode0, 3, HintType::Text, Text}, Case{GameMode::Mode1, 5, HintType::Text, Nothing},
                   Case{GameMode::Mode0, 3, HintType::Image, Picture}, Case{GameMode::Mode0, 3, HintType::NoHint, Nothing},
                   Case{GameMode::Mode0, 3, HintType::GameObject, Line}, Case{GameMode::Mode0, 3, HintType::Other, Listener}}) {
        SCOPED_TRACE(std::string(ModeName(c.mode)) + " " + zv::EnumName(c.type));
        Start(c.level, c.mode);
        world->Frame(); // the hint line lays itself out before its first frame
        auto* line = world->FindFirst<HintSetUp>();
        // The event is static and outlives each map. Without clearing it, the second pass would
        // have two listeners and one hint would count twice.
        ZavuzAradLevelMap::OnShowHint.RemoveAllListeners();
        ZavuzAradLevelMap::OnShowHint.AddListener([&] { ++heard; });
        int heardBefore = heard;
        // Set after Start, on the live map, so one template can serve every hint type.
        Map()->hintType = c.type;
        Map()->ShowHint();

        EXPECT_EQ(Shown(HintPanel::Instance()), c.shows == Text || c.shows == Picture);
        EXPECT_EQ(zv::Time::TimeScale(), Shown(HintPanel::Instance()) ? 0.0f : 1.0f) << "the dialog holds the game still";
        if (c.shows == Text) {
            EXPECT_EQ(hintText->text, "Pull the cake");
            EXPECT_FALSE(hintImage->GetObject()->ActiveSelf());
        }
        if (c.shows == Picture) {
            EXPECT_EQ(hintImage->overrideSprite, "sprites/hint.svg");
            EXPECT_FALSE(hintText->GetObject()->ActiveSelf());
        }
        // Not every level contains a hint line, so the search may come back empty.
        if (line) {
            EXPECT_EQ(line->IsShown(), c.shows == Line);
        }
        // Compares the growth within this case, because the counter runs on through the whole
        // loop.
        EXPECT_EQ(heard - heardBefore, c.shows == Listener ? 1 : 0);
        // Called for every case, even where the panel never opened; time must run at normal speed
        // afterwards, or the next case would start frozen.
        HintPanel::Instance()->Deactive();
        EXPECT_EQ(zv::Time::TimeScale(), 1.0f);
    }
    // The listener holds a reference to the local counter, so it must be gone before this function
    // returns.
    ZavuzAradLevelMap::OnShowHint.RemoveAllListeners();
}

TEST_F(LevelFlow, AnUnplayableTemplateStartsNothingAndGoesHome) {
    struct Case {
        int level;
        const char* reason;
    };
    for (Case c : {Case{99, "cannot open"}, Case{97, "not valid JSON"}, Case{98, "no level map"}}) {
        TearDown();
        SetUp();
        world->RunFor(2); // the home screen is up
        // A good level is played first, so that there is something for the failed one to disturb:
        // its map, the catalogue's current level and the play count of 1.
        Controller::Instance()->PlayChallenge(3, GameMode::Mode0, false);
        zv::Ref<zv::Object> before(Map()->GetObject());
        ASSERT_FALSE(Shown(home));
        // Drops the start event of level 3, so that the empty list below speaks for the failed
        // level alone.
        FireBaseManager::ClearSentEvents();

        // The home screen hides itself right after asking, as a screen does.
        Controller::Instance()->PlayChallenge(c.level, GameMode::Mode0, false);
        std::string path = "Mode0/Level " + std::to_string(c.level);
        EXPECT_EQ(Logged(LogLevel::Error, {"LEVEL MANAGER", path, c.reason}), 1) << c.level;
        // The failure has to be complete within the call: no attempt is running, the play count
        // has not moved and no event has gone out.
        EXPECT_FALSE(gc->isPlaying);
        EXPECT_EQ(gc->playCount, 1);
        EXPECT_TRUE(FireBaseManager::SentEvents().empty()) << "no level start was logged";
        EXPECT_EQ(lm->currentLevel, 3) << "the catalogue still holds the level it had";
        // The earlier map survives the failed load but stays hidden, so no level is left running
        // behind the home screen.
        EXPECT_TRUE(before && !before->ActiveSelf());
        // Runs a little time first, so the return home need not happen inside the PlayChallenge
        // call.
        world->RunFor(0.15);
        EXPECT_TRUE(Shown(home)) << "back on the home screen";
        EXPECT_FALSE(Shown(GameUI::Instance()));
    }
}

TEST(MixArray, ShufflesEveryOrderEquallyOften) {
    // Fisher-Yates gives each of the 6 orders of three elements once in 6; the usual slips (a
    // range one short, or the whole array at every step) skew or lose orders.
    MixArray::Seed(5);
    // A shuffle whose range is one short never leaves an element in place and reaches only 2 of
    // the 6 orders, which the size check catches.
    std::map<std::array<int, 3>, int> seen;
    const int rounds = 6000;
    for (int i = 0; i < rounds; ++i) {
        std::array<int, 3> a{0, 1, 2};
        MixArray::Shuffle(a);
        ++seen[a];
    }
    ASSERT_EQ(seen.size(), 6u);
    // Each count should be near 6000 / 6 = 1000 with a standard deviation of about 29, so 120
    // allows roughly four deviations. The fixed seed makes the result the same on every run.
    for (auto& [order, n] : seen) EXPECT_NEAR(n, rounds / 6, 120) << order[0] << order[1] << order[2];

    // With no element or one there is nothing to swap. Size 0 is the sharper case, because an
    // unsigned size minus one would wrap round.
    for (int n : {0, 1}) {
        std::vector<int> v(size_t(n), 7);
        MixArray::Shuffle(v);
        EXPECT_EQ(v, std::vector<int>(size_t(n), 7));
    }
    std::vector<std::string> words{"a", "b", "c", "d", "e"};
    MixArray::Shuffle(words);
    // Sorting removes the order, so the comparison shows only that no word was lost or doubled.
    std::sort(words.begin(), words.end());
    EXPECT_EQ(words, (std::vector<std::string>{"a", "b", "c", "d", "e"})) << "any element type, nothing lost";
}

} // namespace
