/*
 * Checks which UI elements lie under a screen point, in what order, and when a press and release
 * there count as a click. HitScene builds one fixed tree of two canvases; the table-driven suites
 * create it as a local, let the case's function change it or feed it pointer events, run frames,
 * and compare the names hit or the clicks counted. The Hits tests use the same scene as a fixture
 * for press feedback, toggles and Input's own query.
 */
#include "UiTestKit.h"

#include "engine/ui/Toggle.h"
#include "engine/ui/UiRaycaster.h"

#include <functional>

using namespace zv;
using namespace zvtest;

namespace {

// Screen (540, 960) is the middle of the screen and of the button.
constexpr Vec2 kMiddle{540, 960};

// Canvas "Main" (order 0): Back (full screen) > Button (200x200, centred) > Label (its child).
// Canvas "Top" (order 1): Cover (300x300, centred), inactive unless a case shows it.
struct HitScene : UiTest {
    HitScene() {
        main = MakeCanvas("Main", 0);
        // Anchors from (0, 0) to (1, 1) with no size of its own make Back as large as its canvas,
        // so it lies under kAway as well as kMiddle.
        back = MakeRect(main, "Back", {0, 0}, {0, 0}, {0, 0}, {1, 1});
        back->AddComponent<Image>();
        button = MakeImage(back, "Button", {200, 200});
        btn = button->AddComponent<Button>();
        btn->onClick.AddListener([this] { ++clicks; });
        label = MakeRect(button, "Label", {150, 50});
        label->AddComponent<Label>()->text = "PLAY";
        top = MakeCanvas("Top", 1);
        cover = MakeImage(top, "Cover", {300, 300});
        top->SetActive(false);
        world->Frame();
    }
    // TestBody is pure virtual in ::testing::Test. The empty body makes the type concrete, so the
    // parameterised tests can build a HitScene as a local; TEST_F overrides it again for Hits.
    void TestBody() override {}

    std::vector<std::string> NamesAt(Vec2 screen) {
        std::vector<std::string> names;
        for (auto& h : UiRaycaster::RaycastAll(screen)) names.push_back(h.object->name);
        return names;
    }

    Object *main, *back, *button, *label, *top, *cover;
    Button* btn;
    int clicks = 0;
};

class Hits : public HitScene {};

struct HitCase {
    const char* name;
    std::function<void(HitScene&)> setup;
    std::vector<std::string> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of HitCase.
// A failure then shows the case's name and not the raw bytes of the struct.
void PrintTo(const HitCase& c, std::ostream* os) { *os << c.name; }

class RaycastCases : public ::testing::TestWithParam<HitCase> {};

TEST_P(RaycastCases, FindsWhatIsUnderThePointerTopmostFirst) {
    HitScene h;
    GetParam().setup(h);
    h.world->Frame();
    EXPECT_EQ(h.NamesAt(kMiddle), GetParam().expected);
}

template <class T>
T* Comp(Object* o) {
    return o->GetComponent<T>();
}

// Unless a case changes it, Top is inactive and the middle gives Label, Button, Back. In
// OutsideTheButton the 200-wide button is moved 300 to the right and covers 200 to 400 from the
// centre, so the middle is left to Back.
INSTANTIATE_TEST_SUITE_P(
    Ui, RaycastCases,
    ::testing::Values(
        HitCase{"ChildrenOverParents", [](HitScene&) {}, {"Label", "Button", "Back"}},
        HitCase{"HigherCanvasFirst", [](HitScene& h) { h.top->SetActive(true); },
                {"Cover", "Label", "Button", "Back"}},
        HitCase{"CanvasOrderBeatsCreationOrder",
                [](HitScene& h) {
                    auto& p = h;
                    p.top->SetActive(true);
                    // Top was made after Main, yet -1 is below Main's 0, so Cover drops to the end
                    // of the list.
                    Comp<Canvas>(p.top)->sortOrder = -1;
                },
                {"Label", "Button", "Back", "Cover"}},
        HitCase{"DisabledCanvasIsSkipped",
                [](HitScene& h) {
                    auto& p = h;
                    p.top->SetActive(true);
                    Comp<Canvas>(p.top)->SetEnabled(false);
                },
                {"Label", "Button", "Back"}},
        HitCase{"LaterSiblingOverEarlier",
                [](HitScene& h) {
                    auto& p = h;
                    p.button->SetSiblingIndex(0);
                    // The new child comes after Button among Back's children, so it is hit before
                    // Button and before Button's own child.
                    Object* other = p.back->AddChild("Sibling");
                    other->AddComponent<UiRect>()->sizeDelta = {50, 50};
                    other->AddComponent<Image>();
                },
                {"Sibling", "Label", "Button", "Back"}},
        HitCase{"GroupNotBlockingHidesItsSubtree",
                [](HitScene& h) { h.button->AddComponent<CanvasGroup>()->blocksRaycasts = false; },
                {"Back"}},
        HitCase{"NestedGroupCannotUnblockBelowABlockingParent",
                [](HitScene& h) {
                    auto& p = h;
                    p.back->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                    // Blocking on the label's own group can't undo the false on Back, so the whole
                    // tree lets the pointer through.
                    p.label->AddComponent<CanvasGroup>()->blocksRaycasts = true;
                },
                std::vector<std::string>{}},
        HitCase{"GroupIgnoringParentsUnblocks",
                [](HitScene& h) {
                    auto& p = h;
                    p.back->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                    // The label's group stops looking upwards, so Back's false no longer reaches
                    // it. Back and Button are still under that false and stay out of the list.
                    p.label->AddComponent<CanvasGroup>()->ignoreParentGroups = true;
                },
                {"Label"}},
        HitCase{"NonInteractableGroupStillBlocks",
                [](HitScene& h) { h.button->AddComponent<CanvasGroup>()->interactable = false; },
                {"Label", "Button", "Back"}},
        HitCase{"NotARaycastTarget", [](HitScene& h) { Comp<Label>(h.label)->raycastTarget = false; },
                {"Button", "Back"}},
        HitCase{"InactiveChild", [](HitScene& h) { h.label->SetActive(false); }, {"Button", "Back"}},
        HitCase{"ZeroScaleHidesSubtree",
                [](HitScene& h) { h.button->SetLocalScale({0, 0, 1}); }, {"Back"}},
        HitCase{"OutsideTheButton",
                [](HitScene& h) { Comp<UiRect>(h.button)->SetAnchoredPosition({300, 0}); },
                {"Back"}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- clicks ----

struct ClickCase {
    const char* name;
    std::function<void(HitScene&)> run; // feeds the pointer
    int clicks;
};

void PrintTo(const ClickCase& c, std::ostream* os) { *os << c.name; }

class Clicks : public ::testing::TestWithParam<ClickCase> {};

constexpr Vec2 kAway{100, 100}; // on Back, off the button

TEST_P(Clicks, NeedPressAndReleaseOnTheSameInteractableButton) {
    HitScene h;
    int clicks = 0;
    // The scene's own listener counts into HitScene::clicks; this second one counts into the
    // local, which is what is compared. The two frames run before the comparison would show a
    // click that came late.
    h.button->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    GetParam().run(h);
    h.world->RunFrames(2);
    EXPECT_EQ(clicks, GetParam().clicks);
}

INSTANTIATE_TEST_SUITE_P(
    Ui, Clicks,
    ::testing::Values(
        ClickCase{"PressAndReleaseOnIt",
                  [](HitScene& h) {
                      h.Pointer(PointerEvent::Down, kMiddle);
                      h.Pointer(PointerEvent::Up, kMiddle);
                  },
                  1},
        ClickCase{"DragOffAndRelease",
                  [](HitScene& h) {
                      h.Pointer(PointerEvent::Down, kMiddle);
                      h.Pointer(PointerEvent::Move, kAway);
                      h.Pointer(PointerEvent::Up, kAway);
                  },
                  0},
        ClickCase{"PressElsewhereReleaseOnIt",
                  [](HitScene& h) {
                      h.Pointer(PointerEvent::Down, kAway);
                      h.Pointer(PointerEvent::Move, kMiddle);
                      h.Pointer(PointerEvent::Up, kMiddle);
                  },
                  0},
        ClickCase{"Cancelled",
                  [](HitScene& h) {
                      h.Pointer(PointerEvent::Down, kMiddle);
                      h.Pointer(PointerEvent::Cancel, kMiddle);
                  },
                  0},
        ClickCase{"GroupNotInteractable",
                  [](HitScene& h) {
                      // The group sits on the parent, so its state has to reach the button below
                      // it.
                      h.back->AddComponent<CanvasGroup>()->interactable = false;
                      h.Pointer(PointerEvent::Down, kMiddle);
                      h.Pointer(PointerEvent::Up, kMiddle);
                  },
                  0},
        ClickCase{"TurnedOffWhilePressed",
                  [](HitScene& h) {
                      h.Pointer(PointerEvent::Down, kMiddle);
                      // Being interactable counts at the release too: the press was made while the
                      // button was on, but it is off when the finger lifts.
                      h.button->GetComponent<Button>()->SetInteractable(false);
                      h.Pointer(PointerEvent::Up, kMiddle);
                  },
                  0},
        ClickCase{"CoveredByAnotherCanvas",
                  [](HitScene& h) {
                      // Cover has an Image and no Button. It takes the press in front of the
                      // button, and nothing passes through to what is behind.
                      h.top->SetActive(true);
                      h.Pointer(PointerEvent::Down, kMiddle);
                      h.Pointer(PointerEvent::Up, kMiddle);
                  },
                  0},
        ClickCase{"CoverLetsThePointerThrough",
                  [](HitScene& h) {
                      h.top->SetActive(true);
                      h.cover->AddComponent<CanvasGroup>()->blocksRaycasts = false;
                      h.Pointer(PointerEvent::Down, kMiddle);
                      h.Pointer(PointerEvent::Up, kMiddle);
                  },
                  1},
        ClickCase{"TwoTaps",
                  [](HitScene& h) {
                      for (int i = 0; i < 2; ++i) {
                          h.Pointer(PointerEvent::Down, kMiddle);
                          h.Pointer(PointerEvent::Up, kMiddle);
                      }
                  },
                  2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Hits, PressShrinksTheButtonAndTintsItsGraphicUntilRelease) {
    auto* img = button->GetComponent<Image>();
    Pointer(PointerEvent::Down, kMiddle);
    EXPECT_TRUE(btn->IsPressed());
    EXPECT_FLOAT_EQ(button->LocalScale().x, btn->pressScale);
    EXPECT_EQ(img->Tint(), btn->pressedColor);
    // Released off the button, so the look must return without a click; the count is still 0 at
    // the end.
    Pointer(PointerEvent::Up, kAway);
    EXPECT_FALSE(btn->IsPressed());
    EXPECT_EQ(button->LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(img->Tint(), btn->normalColor);
    btn->SetInteractable(false);
    EXPECT_EQ(img->Tint(), btn->disabledColor);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Hits, AToggleFlipsOnEachClickAndTellsItsListeners) {
    // Button and Toggle share the object. With the button's component off the toggle alone
    // answers, and the scene's click count stays 0.
    button->GetComponent<Button>()->SetEnabled(false);
    auto* toggle = button->AddComponent<Toggle>();
    auto* check = label->GetComponent<Label>();
    toggle->graphic = Ref<UiGraphic>(check);
    std::vector<bool> seen;
    // The listener reads isOn while it is being called, so the value has to change before
    // listeners run: off at the start, then true, then false.
    toggle->onValueChanged.AddListener([&] { seen.push_back(toggle->isOn); });
    toggle->SetIsOnWithoutNotify(false);
    for (int i = 0; i < 2; ++i) {
        Pointer(PointerEvent::Down, kMiddle);
        Pointer(PointerEvent::Up, kMiddle);
        EXPECT_EQ(check->Tint().a, toggle->isOn ? 1.0f : 0.0f) << "the check mark shows the value";
    }
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(clicks, 0) << "the disabled button got nothing";
}

TEST_F(Hits, PointerOverUiIsAnsweredByTheRaycast) {
    EXPECT_TRUE(Input::IsPointerOverUI(kMiddle));
    back->GetComponent<Image>()->raycastTarget = false;
    // Label and Button still lie under the middle, but off the button Back was the only target.
    EXPECT_TRUE(Input::IsPointerOverUI(kMiddle));
    EXPECT_FALSE(Input::IsPointerOverUI(kAway));
}

} // namespace
