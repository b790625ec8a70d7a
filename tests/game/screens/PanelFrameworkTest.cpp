// The panel base, the holder and the back-key stack, on the virtual clock with the shipped clips.
#include "PanelTestKit.h"

#include "game/screens/MessagePanel.h"
#include "game/screens/QuitPanel.h"

#include <functional>
#include <vector>

using namespace screentest;

namespace {

// One step of a back-key case: open a panel (optionally asking the key to stay off), wait, press
// the back key, close a panel by its button, or hide one straight through Deactive().
struct Step {
    // Each kind has its own branch in the test's switch. CloseButton goes through the close clip,
    // HideAtOnce skips it. Back and Freeze use neither the panel nor the seconds.
    enum Kind { Open, OpenHeld, Wait, Back, CloseButton, HideAtOnce, Freeze } kind;
    const char* panel = "";
    double seconds = 0;
};
// These short makers keep the table readable; fields they leave out take the defaults from Step.
Step OpenP(const char* p) { return {Step::Open, p}; }
Step Held(const char* p) { return {Step::OpenHeld, p}; }
Step W(double s) { return {Step::Wait, "", s}; }
Step BackKey() { return {Step::Back}; }
Step CloseB(const char* p) { return {Step::CloseButton, p}; }
Step HideNow(const char* p) { return {Step::HideAtOnce, p}; }
Step FreezeTime() { return {Step::Freeze}; }

struct BackCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> openAtEnd; // A, B, C in order
    // Presses that reached the panel, not closings: a panel closed by its button or hidden
    // directly adds nothing here.
    int backsA, backsB;                 // OnBack calls that reached each
};
// The test framework finds this by its name and argument types and prints a failing case by its
// title.
void PrintTo(const BackCase& c, std::ostream* os) { *os << c.name; }

// Waits add up from the first step. In the first case B closes at 1.1 s and the press at 1.3 s
// falls within the half second, so A stays; in the second the press at 1.7 s is 0.6 s after the
// first and closes A. In the re-enable case A's second would end at 1.0 s, but B opens at 0.6 s
// and moves it to 1.6 s, so the press at 1.2 s does nothing.
const BackCase kBackCases[] = {
    {"two presses within half a second close one; a third after the interval closes the next",
     {OpenP("A"), OpenP("B"), W(1.1), BackKey(), W(0.2), BackKey(), W(0.1)}, {"A"}, 0, 1},
    {"...and the third press after the interval",
     {OpenP("A"), OpenP("B"), W(1.1), BackKey(), W(0.2), BackKey(), W(0.4), BackKey(), W(0.5)}, {}, 1, 1},
    {"back less than a second after an opening does nothing",
     {OpenP("A"), W(0.9), BackKey(), W(0.5)}, {"A"}, 0, 0},
    {"back a second after the opening closes it", {OpenP("A"), W(1.05), BackKey(), W(0.5)}, {}, 1, 0},
    {"an opening that holds the key leaves it off however long",
     {Held("A"), W(5), BackKey(), W(0.5)}, {"A"}, 0, 0},
    {"the next normal opening gives the key back a second later",
     {Held("A"), W(2), OpenP("B"), W(0.5), BackKey(), W(0.6), BackKey(), W(0.6), BackKey(), W(0.5)}, {}, 1, 1},
    {"opening a panel already on the stack neither pushes it nor takes the key",
     {OpenP("A"), W(1.1), OpenP("A"), BackKey(), W(0.5), BackKey(), W(0.5)}, {}, 1, 0},
    {"an earlier opening's re-enable does not cut a later opening's second short",
     {OpenP("A"), W(0.6), OpenP("B"), W(0.6), BackKey(), W(0.5)}, {"A", "B"}, 0, 0},
    {"a panel closed under another leaves the stack once hidden: back reaches the top one",
     {OpenP("A"), OpenP("B"), W(1.1), CloseB("A"), W(0.5), BackKey(), W(0.5)}, {}, 0, 1},
    {"a panel hidden at once by Deactive leaves the stack: the next back is not swallowed",
     {OpenP("A"), OpenP("B"), W(1.1), HideNow("B"), BackKey(), W(0.5)}, {}, 1, 0},
    {"with game time frozen the key stays off; the button still closes through its clip",
     {FreezeTime(), OpenP("A"), W(3), BackKey(), W(0.2), CloseB("A"), W(0.5)}, {}, 0, 0},
    {"the home screen: an empty stack ignores the key", {W(1.1), BackKey(), W(0.5)}, {}, 0, 0},
};

// Each row of the table runs as a separate test with a fresh world.
class BackKeyCases : public ScreenWorld, public ::testing::WithParamInterface<BackCase> {};

TEST_P(BackKeyCases, AsTheStackRules) {
    const BackCase& c = GetParam();
    // C is never opened by a row, so it must be closed and off the stack at the end of each.
    MakeHolder({"A", "B", "C"});
    Frames(1);
    for (const Step& s : c.steps) {
        switch (s.kind) {
        case Step::Open: Probe(s.panel)->Show(); break;
        case Step::OpenHeld:
            // Set before Show(), because the opening is what would otherwise schedule the key's
            // return.
            Probe(s.panel)->overrideBack = true;
            Probe(s.panel)->Show();
            break;
        case Step::Wait: Wait(s.seconds); break;
        case Step::Back: PressBack(); break;
        case Step::CloseButton: Probe(s.panel)->Close(); break;
        case Step::HideAtOnce: Probe(s.panel)->Deactive(); break;
        case Step::Freeze: zv::Time::SetTimeScale(0); break;
        }
    }
    std::vector<std::string> open;
    // Collected in the fixed order A, B, C, so the list can be compared directly whatever order
    // the panels were opened in.
    for (const char* n : {"A", "B", "C"})
        if (Open(Probe(n))) open.push_back(n);
    EXPECT_EQ(open, c.openAtEnd);
    EXPECT_EQ(Probe("A")->backs, c.backsA);
    // Counted apart from the open list, so a press that closed the wrong panel or reached one
    // twice is noticed.
    EXPECT_EQ(Probe("B")->backs, c.backsB);
    // What is open is exactly what the stack holds: nothing hidden lingers on it.
    EXPECT_EQ(back->Count(), int(open.size()));
    for (const char* n : {"A", "B", "C"}) EXPECT_EQ(back->Contains(Probe(n)), Open(Probe(n))) << n;
}

INSTANTIATE_TEST_SUITE_P(Panels, BackKeyCases, ::testing::ValuesIn(kBackCases));

using PanelBase = ScreenWorld;

TEST_F(PanelBase, TheHolderInitialisesEveryChildInOrderBeforeTheFirstFrame) {
    MakeHolder({"A", "B", "C"});
    auto* manager = holder->GetComponent<PanelManager>();
    EXPECT_EQ(PanelManager::Instance(), manager);
    EXPECT_EQ(ProbePanel::created, 3) << "each PostInit once, though each panel is also created";
    ASSERT_EQ(manager->panels.size(), 3u);
    EXPECT_EQ(manager->GetPanel(0), Probe("A"));
    EXPECT_EQ(manager->GetPanel(2), Probe("C"));
    // An index past the last panel gives null.
    EXPECT_EQ(manager->GetPanel(3), nullptr);
    for (const char* n : {"A", "B", "C"}) {
        EXPECT_FALSE(Open(Probe(n))) << "hidden until opened";
        EXPECT_EQ(Probe(n)->ani.Get(), Probe(n)->GetComponent<zv::Animator>());
        EXPECT_EQ(Probe(n)->_transform.Get(), Probe(n)->GetObject());
    }
}

TEST_F(PanelBase, OpeningPlaysTheSoundAndClosingRunsTheClipToDeactive) {
    MakeHolder({"A"});
    Frames(1);
    ProbePanel* a = Probe("A");
    a->Show();
    EXPECT_TRUE(Open(a));
    // A frame has to pass before the started sound is counted.
    Frames(1);
    EXPECT_EQ(Starts("popUpOpen"), 1);
    EXPECT_TRUE(back->Contains(a));
    EXPECT_FALSE(back->GetCanBack()) << "off right after an opening";
    a->Close();
    EXPECT_FALSE(back->Contains(a)) << "leaves the stack at once";
    EXPECT_TRUE(Open(a)) << "still visible while the close clip runs";
    // The clip is still running at 0.1 s and over by 0.3 s, and it must call Deactive() exactly
    // once.
    Wait(0.1);
    EXPECT_TRUE(Open(a));
    EXPECT_EQ(a->deactivations, 0);
    Wait(0.2);
    EXPECT_FALSE(Open(a));
    EXPECT_EQ(a->deactivations, 1);
}

TEST_F(PanelBase, OpenedAgainWhileClosingItStaysOpen) {
    MakeHolder({"A"});
    Frames(1);
    ProbePanel* a = Probe("A");
    a->Show();
    Wait(0.5);
    a->Close();
    // 0.05 s is still inside the close clip, so the panel is reopened with its hiding pending.
    Wait(0.05);
    a->Show();
    // Well beyond the clip's length: a hiding left over from the first close would have happened
    // by now.
    Wait(1);
    EXPECT_TRUE(Open(a));
    EXPECT_TRUE(back->Contains(a));
    EXPECT_EQ(a->deactivations, 0);
}

TEST_F(PanelBase, APanelWithoutAClipClosesAtOnce) {
    MakeHolder({});
    // Without a clip there is nothing to wait for, so Close() hides the panel within the call and
    // no frame is run.
    ProbePanel* bare = AddPanel<ProbePanel>(holder, "Bare", nullptr);
    bare->Show();
    bare->Close();
    EXPECT_FALSE(Open(bare));
    EXPECT_EQ(bare->deactivations, 1);
}

TEST_F(PanelBase, AChildWithoutAPanelIsReported) {
    holder = world->CreateObject("Panels", canvas);
    // Inactive while the children are added, so the manager finds both when the holder is switched
    // on.
    holder->SetActive(false);
    world->CreateObject("Stray", holder);
    AddProbe(holder, "A");
    holder->AddComponent<PanelManager>();
    holder->SetActive(true);
    // The stray child is left out of the list, and the panel after it is still taken in.
    EXPECT_EQ(holder->GetComponent<PanelManager>()->panels.size(), 1u);
    EXPECT_EQ(log.Count(zv::LogLevel::Error, {"Stray", "has no panel"}), 1);
}

TEST_F(PanelBase, TheMessageBoxHoldsTapsUntilItHasFinishedClosing) {
    MakeHolder({});
    auto* box = AddPanel<MessagePanel>(holder, "MessagePanel");
    box->messageText = zv::Ref<zv::Label>(Make<zv::Label>("Message", box->GetObject()));
    box->titleText = zv::Ref<zv::Label>(Make<zv::Label>("Title", box->GetObject()));
    Frames(1);
    // Taps are allowed beforehand, so the false after SetUp() must come from the box.
    gc->canTap = true;
    ASSERT_EQ(MessagePanel::Instance(), box);
    box->SetUp("Hello there", "HEY THERE!", false);
    EXPECT_EQ(box->messageText->text, "Hello there");
    EXPECT_EQ(box->titleText->text, "HEY THERE!");
    EXPECT_FALSE(gc->canTap);
    Wait(1.1);
    // Counted before the press, so the last check finds exactly one click for the closing.
    int clicks = Starts("clickSFX");
    PressBack();
    EXPECT_FALSE(gc->canTap) << "not before the clip has ended";
    Wait(0.4);
    EXPECT_FALSE(Open(box));
    EXPECT_TRUE(gc->canTap);
    EXPECT_EQ(Starts("clickSFX"), clicks + 1);
}

TEST_F(PanelBase, TheQuitDialogEndsTheRun) {
    MakeHolder({});
    auto* quit = AddPanel<QuitPanel>(holder, "QuitPanel");
    ASSERT_EQ(QuitPanel::Instance(), quit);
    quit->SetUp();
    EXPECT_TRUE(Open(quit));
    quit->Quit();
    // Only the request is checked; the world records it and the test goes on running.
    EXPECT_TRUE(world->QuitRequested());
}

} // namespace
