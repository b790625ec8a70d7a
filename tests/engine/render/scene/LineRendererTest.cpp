// Lines: the colours at both ends, hiding, local positions, tapering and the position calls.
#include "SceneKit.h"

namespace zv::test {
namespace {

using LineRendererTest = SceneTest;

const Color kArm = Color::FromBytes(46, 16, 6);
const Color kCyan = Color::FromBytes(0, 220, 255);

LineRenderer* AddLine(World& world, std::vector<Vec3> points, float width, Color start, Color end) {
    auto* line = world.CreateObject("Line")->AddComponent<LineRenderer>();
    line->SetPositions(points);
    line->SetWidth(width, width);
    line->SetColors(start, end);
    return line;
}

void ExpectNear(Pixel got, Color want, int tolerance) {
    Pixel w = ToPixel(want);
    EXPECT_NEAR(got.r, w.r, tolerance);
    EXPECT_NEAR(got.g, w.g, tolerance);
    EXPECT_NEAR(got.b, w.b, tolerance);
}

TEST_F(LineRendererTest, EachEndShowsItsOwnColour) {
    // A bent arm, so the gradient runs along the length and not along x.
    AddLine(*world, {{-0.8f, -1.5f, 0}, {-0.8f, 0.5f, 0}, {0.8f, 0.5f, 0}}, 0.2f, kArm, kCyan);
    render->DrawFrame();
    ExpectNear(At({-0.8f, -1.48f}), kArm, 4);
    ExpectNear(At({0.78f, 0.5f}), kCyan, 4);
    ExpectNear(At({-0.8f, 0.5f}), Color::Lerp(kArm, kCyan, 2.0f / 3.6f), 6);
    EXPECT_EQ(At({0, 0}), kSkyPixel);
}

TEST_F(LineRendererTest, DisablingHidesItAndEnablingShowsItAgain) {
    auto* line = AddLine(*world, {{-0.5f, 0, 0}, {0.5f, 0, 0}}, 0.2f, kArm, kArm);
    line->SetEnabled(false);
    render->DrawFrame();
    EXPECT_EQ(At({0, 0}), kSkyPixel);
    line->SetEnabled(true);
    render->DrawFrame();
    EXPECT_EQ(At({0, 0}), ToPixel(kArm));
}

TEST_F(LineRendererTest, LocalPositionsFollowTheObject) {
    auto* line = AddLine(*world, {{0, 0, 0}, {0.5f, 0, 0}}, 0.2f, kArm, kArm);
    line->useWorldSpace = false;
    line->GetObject()->SetPosition({0, 1, 0});
    render->DrawFrame();
    EXPECT_EQ(At({0.25f, 1}), ToPixel(kArm));
    EXPECT_EQ(At({0.25f, 0}), kSkyPixel);
}

TEST_F(LineRendererTest, WidthsRunFromStartToEnd) {
    auto* line = AddLine(*world, {{-0.8f, 0, 0}, {0.8f, 0, 0}}, 0.1f, kArm, kArm);
    line->SetWidth(0.05f, 0.5f);
    render->DrawFrame();
    EXPECT_EQ(At({0.7f, 0.2f}), ToPixel(kArm)); // inside the wide end
    EXPECT_EQ(At({-0.7f, 0.2f}), kSkyPixel);     // beside the narrow end
    EXPECT_EQ(At({-0.7f, 0}), ToPixel(kArm));
}

// The drawn look: an outline ring outside the width, the tint across it, a lighter core on the axis;
// an equal and a tapered width alike.
TEST_F(LineRendererTest, AnOutlineRingsTheLineAndALighterCoreRunsAlongIt) {
    const Color ink = Color::FromBytes(26, 8, 3);
    const float ys[] = {0.6f, -0.6f};
    for (float y : ys) {
        auto* line = AddLine(*world, {{-0.6f, y, 0}, {0.6f, y, 0}}, 0.4f, kCyan, kCyan);
        if (y < 0) line->SetWidth(0.4f, 0.6f); // tapered
        line->outlineWidth = 0.1f;
        line->outlineColor = ink;
        line->shade = 0.5f;
    }
    render->DrawFrame();
    for (float y : ys) {
        SCOPED_TRACE(y);
        ExpectNear(At({-0.5f, y}), Color::Lerp(kCyan, Color::White(), 0.5f), 4); // the core
        ExpectNear(At({-0.5f, y + 0.15f}), kCyan, 4);                            // the body
        ExpectNear(At({-0.5f, y + 0.25f}), ink, 4);                              // the outline
        EXPECT_EQ(At({-0.5f, y + 0.36f}), kSkyPixel);
        ExpectNear(At({-0.85f, y}), ink, 4); // round ends, inked too
    }
}

TEST_F(LineRendererTest, PositionCallsStayInRange) {
    LogWatch log;
    auto* line = world->CreateObject("Arm")->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(0, {1, 2, 0});
    line->SetPosition(1, {3, 4, 0});
    line->SetPosition(2, {9, 9, 9}); // past the end: ignored
    line->SetPositionCount(3);
    EXPECT_EQ(line->PositionCount(), 3);
    EXPECT_EQ(line->GetPosition(1), (Vec3{3, 4, 0}));
    EXPECT_EQ(line->GetPosition(2), (Vec3{}));
    EXPECT_EQ(line->GetPosition(-1), (Vec3{}));
    line->SetPositionCount(-4);
    EXPECT_EQ(line->PositionCount(), 0);
    line->SetPositionCount(LineRenderer::kMaxPositions + 1);
    EXPECT_EQ(line->PositionCount(), LineRenderer::kMaxPositions);
    EXPECT_EQ(log.lines.size(), 4u);
}

} // namespace
} // namespace zv::test
