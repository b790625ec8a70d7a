// Which of two overlapping renderers ends on top, read back from the pixels.
#include "SceneKit.h"

#include <functional>

namespace zv::test {
namespace {

using SortingTest = SceneTest;

// What decides the drawing order, strongest first. `layer` here is the sorting layer, not the
// object's own `layer` that a camera culls by.
struct Place {
    SortingLayer layer;
    int order;
    float z;
};

// Each case draws a red and a blue sprite that partly overlap and reads a pixel from the shared
// part. A is created first, so it comes first in the hierarchy, which matters only when layer,
// order and z are all equal.
TEST_F(SortingTest, LayerThenOrderThenDepthThenHierarchy) {
    const Color red = Color::FromBytes(255, 0, 0), blue = Color::FromBytes(0, 0, 255);
    struct Case {
        const char* what;
        Place first, second; // `first` comes first in the hierarchy
        bool secondOnTop;
    };
    // The camera sits at z -10 looking towards +z, so the smaller z is the nearer one: -1 is drawn
    // over 1.
    const Case cases[] = {
        {"higher order on top", {SortingLayer::Props, 2, 0}, {SortingLayer::Props, 1, 0}, false},
        {"higher order on top, either way round", {SortingLayer::Props, 1, 0}, {SortingLayer::Props, 2, 0}, true},
        {"a later sorting layer beats any order", {SortingLayer::Hand, -5, 0}, {SortingLayer::Props, 100, 0}, false},
        {"background under default", {SortingLayer::Default, 0, 0}, {SortingLayer::Background, 0, 0}, false},
        {"same order: the nearer z on top", {SortingLayer::Default, 0, -1}, {SortingLayer::Default, 0, 1}, false},
        {"same order: the nearer z on top, either way", {SortingLayer::Default, 0, 2}, {SortingLayer::Default, 0, 0}, true},
        {"all equal: later in the hierarchy on top", {SortingLayer::Default, 0, 0}, {SortingLayer::Default, 0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* a = AddSprite("A", {0, 0, c.first.z}, red);
        auto* b = AddSprite("B", {0.3f, 0, c.second.z}, blue);
        a->sortingLayer = c.first.layer;
        a->sortingOrder = c.first.order;
        b->sortingLayer = c.second.layer;
        b->sortingOrder = c.second.order;
        render->DrawFrame();
        // The sprites are one unit wide: A covers x -0.5 to 0.5 and B -0.2 to 0.8, so both cover
        // 0.1 and only A covers -0.4.
        EXPECT_EQ(At({0.1f, 0}), ToPixel(c.secondOnTop ? blue : red)); // where both cover
        EXPECT_EQ(At({-0.4f, 0}), ToPixel(red));                       // only A
        // Removed at once, because no world frame runs in this loop and leftovers would show in
        // the next case.
        world->DestroyImmediate(a->GetObject());
        world->DestroyImmediate(b->GetObject());
    }
}

TEST_F(SortingTest, ChildrenComeAfterTheirParentInHierarchyOrder) {
    const Color red = Color::FromBytes(255, 0, 0), green = Color::FromBytes(0, 255, 0);
    auto* parent = AddSprite("Parent", {0, 0, 0}, red);
    AddSprite("Child", {0, 0, 0}, green, "white.svg", parent->GetObject());
    // It spans x 1 to 2, beyond the view's right edge at 1, so it adds a root after the child
    // without touching the pixel read.
    AddSprite("Later root", {1.5f, 0, 0}, red);
    render->DrawFrame();
    EXPECT_EQ(At({0, 0}), ToPixel(green));
}

TEST_F(SortingTest, CulledLayersAndHiddenObjectsAreNotDrawn) {
    const Color red = Color::FromBytes(255, 0, 0);
    auto* onFive = AddSprite("On layer 5", {-0.5f, 0, 0}, red);
    onFive->GetObject()->layer = 5;
    auto* hidden = AddSprite("Hidden", {0.5f, 0, 0}, red);
    hidden->GetObject()->SetActive(false);
    auto* disabled = AddSprite("Disabled", {0, 1, 0}, red);
    disabled->SetEnabled(false);
    // Clears bit 5 alone, so the other two sprites stay hidden only through their own active and
    // enabled flags.
    camera->cullingMask = ~(1 << 5);
    render->DrawFrame();
    EXPECT_EQ(At({-0.5f, 0}), kSkyPixel);
    EXPECT_EQ(At({0.5f, 0}), kSkyPixel);
    EXPECT_EQ(At({0, 1}), kSkyPixel);
    // All bits set. Drawing the same three places again in red shows that the sky seen before came
    // from the hiding and not from a misplaced sprite.
    camera->cullingMask = -1;
    hidden->GetObject()->SetActive(true);
    disabled->SetEnabled(true);
    render->DrawFrame();
    EXPECT_EQ(At({-0.5f, 0}), ToPixel(red));
    EXPECT_EQ(At({0.5f, 0}), ToPixel(red));
    EXPECT_EQ(At({0, 1}), ToPixel(red));
}

// The drawing order is kept between frames: each change of a renderer's place shows in the next
// frame drawn. A (red) comes first in the hierarchy, B (blue) after it, both under Group, so B is on
// top until the change puts A there.
TEST_F(SortingTest, AChangeOfPlaceBetweenFramesShowsInTheNextFrame) {
    const Color red = Color::FromBytes(255, 0, 0), blue = Color::FromBytes(0, 0, 255);
    // Handed to each change when it runs, since the sprites do not exist yet when the table of
    // cases is built.
    struct Parts {
        Object* group;
        SpriteRenderer* a;
        SpriteRenderer* b;
        RenderSystem* render;
    };
    struct Case {
        const char* what;
        std::function<void(Parts&)> change;
    };
    const Case cases[] = {
        {"A's order raised", [](Parts& p) { p.a->sortingOrder = 1; }},
        {"B's order lowered by its method", [](Parts& p) { p.b->SetSortingOrder(-1); }},
        {"A on a later sorting layer", [](Parts& p) { p.a->sortingLayer = SortingLayer::Props; }},
        {"A moved nearer", [](Parts& p) { p.a->GetObject()->SetLocalPosition({0, 0, -1}); }},
        {"B's parent moved farther",
         [](Parts& p) {
             // The new parent is added after A, so B stays later in the hierarchy and on top. Once
             // that order has been drawn, only the parent moves: B's own local position is
             // unchanged, yet its world z becomes 2, behind A at 0.
             Object* holder = p.group->AddChild("Holder");
             p.b->GetObject()->SetParent(holder);
             p.render->DrawFrame(); // still on top, under its new parent
             holder->SetLocalPosition({0, 0, 2});
         }},
        {"B first among its siblings", [](Parts& p) { p.b->GetObject()->SetSiblingIndex(0); }},
        {"A re-parented under B", [](Parts& p) { p.a->GetObject()->SetParent(p.b->GetObject()); }},
        {"B disabled", [](Parts& p) { p.b->SetEnabled(false); }},
        {"B's destroy asked for (it goes at the frame's end)", [this](Parts& p) { world->Destroy(p.b); }},
        {"a red copy of A added on top of both",
         [this](Parts& p) { AddSprite("C", {0, 0, 0}, Color::FromBytes(255, 0, 0), "white.svg", p.group)->sortingOrder = 1; }},
        {"B's object deactivated", [](Parts& p) { p.b->GetObject()->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new group for each case, because changes such as a destroy or a new parent are not
        // undone.
        Parts p{world->CreateObject("Group"), nullptr, nullptr, render.get()};
        p.a = AddSprite("A", {0, 0, 0}, red, "white.svg", p.group);
        p.b = AddSprite("B", {0.3f, 0, 0}, blue, "white.svg", p.group);
        // This draw sets up the order that is kept. Without it the second draw would start from
        // the changed scene and could not show a stale order.
        render->DrawFrame();
        ASSERT_EQ(At({0.1f, 0}), ToPixel(blue));
        c.change(p);
        // No world frame runs between the change and this draw, so a renderer whose destroy was
        // only asked for still exists here and must already be left out.
        render->DrawFrame();
        EXPECT_EQ(At({0.1f, 0}), ToPixel(red)) << "A on top now";
        EXPECT_EQ(At({-0.4f, 0}), ToPixel(red)) << "and still where it was";
        // Takes the whole case with it, including a holder or a copy that the change put under the
        // group.
        world->DestroyImmediate(p.group);
    }
}

// A frame with nothing changed neither looks through the scene nor sorts; a move across the screen
// does not sort either, a move in depth does.
TEST_F(SortingTest, FramesWithNothingChangedKeepTheirOrder) {
    auto* a = AddSprite("A", {0, 0, 0}, Color::White());
    AddSprite("B", {0.3f, 0, 0}, Color::White());
    render->DrawFrame();
    // Taken after the first draw, which has to find and order the new sprites; from here only the
    // increase counts.
    uint64_t walks = render->Walks(), sorts = render->Sorts();
    render->DrawFrame();
    a->GetObject()->SetPosition({0.5f, 0.5f, 0});
    render->DrawFrame();
    EXPECT_EQ(render->Walks(), walks);
    EXPECT_EQ(render->Sorts(), sorts);
    // Only z differs from the last position. Both sprites were at 0, so A going to 1 puts it
    // behind B: one more sort, but no new walk, as the set of renderers is the same.
    a->GetObject()->SetPosition({0.5f, 0.5f, 1});
    render->DrawFrame();
    EXPECT_EQ(render->Walks(), walks);
    EXPECT_EQ(render->Sorts(), sorts + 1);
}

} // namespace
} // namespace zv::test
