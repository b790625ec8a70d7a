/*
 * Checks how anchors, pivot, size delta and anchored position become a local position and a rect,
 * how a direct move of the object is read back as an anchored position, and how a canvas maps
 * between screen and world and picks its scale. The tests build a canvas with the kit, ask the
 * components for their results and compare within a small tolerance. Screen size and camera view
 * are set through static calls on Canvas, so they are not tied to one canvas.
 */
#include "UiTestKit.h"

using namespace zv;
using namespace zvtest;

namespace {

void ExpectVec(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}

// One element and the layout it must give. The size is parent size * (anchorMax - anchorMin) +
// sizeDelta, the pivot picks the point between the anchors that anchoredPosition is added to, and
// rectMin is -pivot * size. In LeftColumnHalfHeight the height is 800 * 0.5 + 0 = 400, x is -500 +
// 30 = -470, and rectMin.y is -0.5 * 400 = -200.
struct RectCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 localPosition; // in a 1000x800 parent whose pivot is its centre
    Vec2 rectMin, rectSize;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class RectLayout : public UiTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectLayout, PlacesTheElementInItsParent) {
    const RectCase& c = GetParam();
    Object* parent = MakeRect(MakeCanvas("Canvas"), "Parent", {1000, 800});
    Object* o = MakeRect(parent, "Child", c.sizeDelta, c.anchoredPosition, c.anchorMin, c.anchorMax, c.pivot);
    auto* r = o->GetComponent<UiRect>();
    ExpectVec(o->LocalPosition().xy(), c.localPosition, "local position");
    ExpectVec(r->GetRect().min, c.rectMin, "rect min");
    ExpectVec(r->GetRect().size, c.rectSize, "rect size");
    ExpectVec(r->AnchoredPosition(), c.anchoredPosition, "anchored position read back");
    // The world corners are the rect through the canvas (1 unit = 1 screen pixel, centred).
    Vec3 corners[4];
    r->WorldCorners(corners);
    // For BottomLeftCorner this is (540 - 490, 960 - 380) = (50, 580).
    ExpectVec(corners[0].xy(), Vec2{540, 960} + c.localPosition + c.rectMin, "bottom-left corner");
}

INSTANTIATE_TEST_SUITE_P(
    Anchors, RectLayout,
    ::testing::Values(
        RectCase{"CentredPoint", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}, {0, 0}, {0, 0}, {-100, -50}, {200, 100}},
        RectCase{"BottomLeftCorner", {0, 0}, {0, 0}, {0, 0}, {50, 50}, {10, 20}, {-490, -380}, {0, 0}, {50, 50}},
        RectCase{"TopRightCorner", {1, 1}, {1, 1}, {1, 1}, {100, 60}, {-5, -5}, {495, 395}, {-100, -60}, {100, 60}},
        RectCase{"StretchBoth", {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -40}, {0, 0}, {0, 0}, {-490, -380}, {980, 760}},
        RectCase{"StretchBothOffCentrePivot", {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0}, {-500, -400}, {0, 0}, {1000, 800}},
        RectCase{"TopBar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 80}, {0, -10}, {0, 390}, {-500, -80}, {1000, 80}},
        RectCase{"LeftColumnHalfHeight", {0, 0.25f}, {0, 0.75f}, {0, 0.5f}, {120, 0}, {30, 0}, {-470, 0}, {0, -200}, {120, 400}},
        RectCase{"TopLeftPivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 1}, {200, 100}, {30, 40}, {30, 40}, {0, -100}, {200, 100}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UiTest, MovesOfTheTransformBecomeTheAnchoredPosition) {
    Object* parent = MakeRect(MakeCanvas("Canvas"), "Parent", {1000, 800});
    Object* o = MakeRect(parent, "Child", {100, 100}, {0, 0}, {1, 1}, {1, 1});
    auto* r = o->GetComponent<UiRect>();
    ExpectVec(o->LocalPosition().xy(), {500, 400}, "anchored at the top-right corner");

    // A world move (a tween's) is kept by the layout, and read back as the anchored position.
    o->SetPosition({540 + 300, 960 + 100, 0});
    world->Frame();
    // (840, 1060) lies (300, 100) from the parent's centre; measured from the anchor at (500, 400)
    // that is (-200, -300).
    ExpectVec(o->LocalPosition().xy(), {300, 100}, "move kept");
    ExpectVec(r->AnchoredPosition(), {-200, -300}, "anchored position");

    // The parent grows: the child stays at its offset from the corner it hangs from.
    parent->GetComponent<UiRect>()->SetSizeDelta({1200, 1000});
    world->Frame();
    ExpectVec(o->LocalPosition().xy(), {600 - 200, 500 - 300}, "after the parent grew");
}

TEST_F(UiTest, CanvasMapsScreenPointsToWorldAndBack) {
    struct Case {
        const char* name;
        CanvasRenderMode mode;
        Vec2 screen;
        float match;
        Vec2 screenPoint;
        Vec3 world;
    };
    // The camera view: centre (2, 3), half-height 5 world units.
    Canvas::SetCameraView({2, 3}, 5);
    // Overlay worlds are screen pixels with y turned up, so the screen's (0, 0) is at y 1920. A
    // camera canvas follows the view: half the height is 5 and half the width 5 * 1440 / 1920 =
    // 3.75, which puts the right edge at 2 + 3.75.
    const Case cases[] = {
        {"OverlayCentre", CanvasRenderMode::ScreenSpaceOverlay, {1080, 1920}, 0, {540, 960}, {540, 960, 0}},
        {"OverlayTopLeftIsHighY", CanvasRenderMode::ScreenSpaceOverlay, {1080, 1920}, 0, {0, 0}, {0, 1920, 0}},
        {"OverlayHalfScreen", CanvasRenderMode::ScreenSpaceOverlay, {540, 960}, 0, {540, 0}, {540, 960, 0}},
        {"CameraCentre", CanvasRenderMode::ScreenSpaceCamera, {1080, 1920}, 0, {540, 960}, {2, 3, 0}},
        {"CameraTopEdge", CanvasRenderMode::ScreenSpaceCamera, {1080, 1920}, 0, {540, 0}, {2, 8, 0}},
        {"CameraWideScreenMatchHeight", CanvasRenderMode::ScreenSpaceCamera, {1440, 1920}, 1, {1440, 960}, {2 + 5 * 0.75f, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas::SetScreenSize(c.screen);
        Object* co = MakeCanvas(c.name);
        auto* canvas = co->GetComponent<Canvas>();
        canvas->renderMode = c.mode;
        canvas->matchWidthOrHeight = c.match;
        world->Frame();
        Vec3 w = canvas->ScreenToWorld(c.screenPoint);
        EXPECT_NEAR(w.x, c.world.x, 1e-3f);
        EXPECT_NEAR(w.y, c.world.y, 1e-3f);
        ExpectVec(canvas->WorldToScreen(w), c.screenPoint, "round trip");
        // Destroyed before the next case makes its own canvas, so two never exist side by side.
        world->DestroyImmediate(co);
    }
    // The camera view is static and would otherwise carry over into later tests.
    Canvas::SetCameraView({0, 0}, 5);
}

TEST_F(UiTest, ScaleFactorFollowsTheReferenceResolution) {
    Object* co = MakeCanvas("Canvas");
    auto* canvas = co->GetComponent<Canvas>();
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    } cases[] = {{{1080, 1920}, 0, 1}, {{540, 960}, 0, 0.5f}, {{2160, 1920}, 0, 2}, {{2160, 1920}, 1, 1}, {{2160, 960}, 0.5f, 1}};
    // With match 0 the scale is width / 1080, with match 1 it is height / 1920. In the last case
    // the ratios are 2 and 0.5 and the result is 1, their geometric mean; a plain average would
    // give 1.25.
    for (auto& c : cases) {
        Canvas::SetScreenSize(c.screen);
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
        ExpectVec(canvas->Size() * canvas->ScaleFactor(), c.screen, "canvas covers the screen");
    }
}

} // namespace
