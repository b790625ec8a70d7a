// Which of two overlapping renderers ends on top, read back from the pixels.
#include "SceneKit.h"

namespace zv::test {
namespace {

using SortingTest = SceneTest;

struct Place {
    SortingLayer layer;
    int order;
    float z;
};

TEST_F(SortingTest, LayerThenOrderThenDepthThenHierarchy) {
    const Color red = Color::FromBytes(255, 0, 0), blue = Color::FromBytes(0, 0, 255);
    struct Case {
        const char* what;
        Place first, second; // `first` comes first in the hierarchy
        bool secondOnTop;
    };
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
        EXPECT_EQ(At({0.1f, 0}), ToPixel(c.secondOnTop ? blue : red)); // where both cover
        EXPECT_EQ(At({-0.4f, 0}), ToPixel(red));                       // only A
        world->DestroyImmediate(a->GetObject());
        world->DestroyImmediate(b->GetObject());
    }
}

TEST_F(SortingTest, ChildrenComeAfterTheirParentInHierarchyOrder) {
    const Color red = Color::FromBytes(255, 0, 0), green = Color::FromBytes(0, 255, 0);
    auto* parent = AddSprite("Parent", {0, 0, 0}, red);
    AddSprite("Child", {0, 0, 0}, green, "white.svg", parent->GetObject());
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
    camera->cullingMask = ~(1 << 5);
    render->DrawFrame();
    EXPECT_EQ(At({-0.5f, 0}), kSkyPixel);
    EXPECT_EQ(At({0.5f, 0}), kSkyPixel);
    EXPECT_EQ(At({0, 1}), kSkyPixel);
    camera->cullingMask = -1;
    hidden->GetObject()->SetActive(true);
    disabled->SetEnabled(true);
    render->DrawFrame();
    EXPECT_EQ(At({-0.5f, 0}), ToPixel(red));
    EXPECT_EQ(At({0.5f, 0}), ToPixel(red));
    EXPECT_EQ(At({0, 1}), ToPixel(red));
}

} // namespace
} // namespace zv::test
