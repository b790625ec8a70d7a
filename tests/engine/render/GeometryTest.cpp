// The shapes are checked by area: a strip that overlapped itself, lost a cap or a join, or a
// fill that covered the wrong part would all show up as the wrong number of square pixels.
#include "engine/render/Letterbox.h"
#include "engine/render/ShapeBuilder.h"
#include "engine/render/StrokeBuilder.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace zv {
namespace {

// Round edges are polygons at most half a pixel inside the true curve, so the area may fall
// short by half a pixel per pixel of curved edge, and never exceed the shape (no overlaps).
void ExpectArea(float area, float expected, float curvedEdge, const char* name) {
    EXPECT_LE(area, expected + 1) << name;
    EXPECT_GE(area, expected - 1 - curvedEdge * 0.5f) << name;
}

float Area(const Mesh& m) {
    float sum = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 a = m.Position(m.indices[i]), b = m.Position(m.indices[i + 1]), c = m.Position(m.indices[i + 2]);
        sum += std::fabs(Vec2::Cross(b - a, c - a)) * 0.5f;
    }
    return sum;
}

TEST(StrokeBuilder, CoversEachPointOnceWithRoundCapsAndJoins) {
    const float w = 40, h = 20, a = 300, b = 200;
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        float expected, curvedEdge;
    };
    const float caps = kPi * h * h, capEdge = 2 * kPi * h;
    const Case cases[] = {
        {"straight", {{0, 0}, {a, 0}}, a * w + caps, capEdge},
        {"straightWithRepeats", {{0, 0}, {0, 0}, {a * 0.5f, 0}, {a, 0}, {a, 0}}, a * w + caps, capEdge},
        // A right-angle turn: the inner corner square is shared, the outer corner is a quarter disc.
        {"rightAngle", {{0, 0}, {a, 0}, {a, b}}, (a + b) * w - h * h + caps / 4 + caps, capEdge * 1.25f},
        {"rightAngleOtherWay", {{0, 0}, {a, 0}, {a, -b}}, (a + b) * w - h * h + caps / 4 + caps, capEdge * 1.25f},
        {"dot", {{5, 5}}, caps, capEdge},
    };
    for (const Case& c : cases) {
        Mesh m;
        StrokeBuilder::Build(m, c.points, w, Color::White(), Color::White());
        ExpectArea(Area(m), c.expected, c.curvedEdge, c.name);
    }
}

TEST(StrokeBuilder, GradientRunsAlongTheLength) {
    Mesh m;
    std::vector<Vec2> pts{{0, 0}, {100, 0}, {100, 300}};
    StrokeBuilder::Build(m, pts, 10, Color(1, 0, 0), Color(0, 0, 1));
    for (const SDL_Vertex& v : m.vertices) {
        if (v.position.x < 1) {
            EXPECT_EQ(v.color.r, 255) << "start cap";
        }
        if (v.position.y > 299) {
            EXPECT_EQ(v.color.b, 255) << "end cap";
        }
        if (std::fabs(v.position.x - 100) < 6 && std::fabs(v.position.y) < 6) {
            EXPECT_NEAR(v.color.b, 64, 1) << "the corner is a quarter of the way along";
        }
    }
}

TEST(StrokeBuilder, DrawsNothingWithoutWidthOrPoints) {
    Mesh m;
    std::vector<Vec2> pts{{0, 0}, {10, 0}};
    StrokeBuilder::Build(m, pts, 0, Color::White(), Color::White());
    StrokeBuilder::Build(m, {}, 10, Color::White(), Color::White());
    std::vector<Vec2> bad{{NAN, 0}};
    StrokeBuilder::Build(m, bad, 10, Color::White(), Color::White());
    EXPECT_TRUE(m.Empty());
}

TEST(ShapeBuilder, ShapesHaveTheirArea) {
    const float s = 200;
    std::vector<Vec2> lShape{{0, 0}, {200, 0}, {200, 50}, {50, 50}, {50, 200}, {0, 200}};
    std::vector<Vec2> lClockwise(lShape.rbegin(), lShape.rend());
    struct Case {
        const char* name;
        std::function<void(Mesh&)> build;
        float expected, curvedEdge = 0;
    };
    const Case cases[] = {
        {"rect", [&](Mesh& m) { ShapeBuilder::FillRect(m, {10, 10, s, 50}, Color::White()); }, s * 50},
        {"circle", [&](Mesh& m) { ShapeBuilder::Circle(m, {0, 0}, 50, Color::White()); }, kPi * 2500, kPi * 100},
        {"rounded", [&](Mesh& m) { ShapeBuilder::RoundedRect(m, {0, 0, s, 100}, 20, Color::White()); },
         s * 100 - (4 - kPi) * 400, kPi * 40},
        {"concavePolygon", [&](Mesh& m) { ShapeBuilder::Polygon(m, lShape, Color::White()); }, 200 * 50 + 50 * 150},
        {"clockwisePolygon", [&](Mesh& m) { ShapeBuilder::Polygon(m, lClockwise, Color::White()); }, 200 * 50 + 50 * 150},
        {"zeroScaleQuad", [&](Mesh& m) { ShapeBuilder::Quad(m, Affine2::Scale({0, 1}), {s, s}, Color::White()); }, 0},
        {"flippedQuad", [&](Mesh& m) { ShapeBuilder::Quad(m, Affine2::Scale({-2, 1}), {s, s}, Color::White()); },
         2 * s * s},
    };
    for (const Case& c : cases) {
        Mesh m;
        c.build(m);
        ExpectArea(Area(m), c.expected, c.curvedEdge, c.name);
    }
}

TEST(ShapeBuilder, FillsShowTheirAmount) {
    const Rect r{100, 100, 200, 200};
    struct Case {
        FillMethod method;
        float amount;
    };
    // Radial fills of a square match their amount exactly at eighths.
    const Case cases[] = {{FillMethod::Horizontal, 0.3f}, {FillMethod::Vertical, 0.6f}, {FillMethod::Radial360, 0.125f},
                          {FillMethod::Radial360, 0.5f},  {FillMethod::Radial360, 0.75f}, {FillMethod::Radial360, 1},
                          {FillMethod::Horizontal, 0},   {FillMethod::Radial360, 2}};
    for (const Case& c : cases) {
        Mesh m;
        ShapeBuilder::Filled(m, r, Color::White(), c.method, c.amount);
        EXPECT_NEAR(Area(m), 40000 * std::min(c.amount, 1.0f), 2) << int(c.method) << " " << c.amount;
    }
    // Horizontal grows from the left, vertical from the bottom; uvs follow the rectangle.
    Mesh h, v;
    ShapeBuilder::Filled(h, r, Color::White(), FillMethod::Horizontal, 0.5f);
    ShapeBuilder::Filled(v, r, Color::White(), FillMethod::Vertical, 0.5f);
    for (const SDL_Vertex& x : h.vertices) {
        EXPECT_LE(x.position.x, 200.01f);
        EXPECT_NEAR(x.tex_coord.x, (x.position.x - 100) / 200, 1e-5f);
    }
    for (const SDL_Vertex& x : v.vertices) EXPECT_GE(x.position.y, 199.99f);
}

TEST(ShapeBuilder, SlicedKeepsCornersAndShrinksBordersThatDoNotFit) {
    Mesh m;
    // A 100x100 texture with 20 px borders stretched to 300x200 at (150, 100).
    ShapeBuilder::Sliced(m, Affine2::Translate({150, 100}), {300, 200}, {100, 100}, {20, 20, 20, 20}, Color::White());
    ASSERT_EQ(m.vertices.size(), 16u);
    EXPECT_EQ(m.indices.size(), 54u);
    EXPECT_FLOAT_EQ(m.Position(1).x, 20);     // left border keeps 20 px
    EXPECT_FLOAT_EQ(m.Position(2).x, 280);    // so does the right
    EXPECT_FLOAT_EQ(m.Position(4).y, 20);     // and the top
    EXPECT_FLOAT_EQ(m.vertices[1].tex_coord.x, 0.2f);
    EXPECT_NEAR(Area(m), 300 * 200, 1);
    Mesh small;
    ShapeBuilder::Sliced(small, Affine2::Identity(), {20, 100}, {100, 100}, {20, 20, 20, 20}, Color::White());
    EXPECT_FLOAT_EQ(small.Position(1).x, 0); // 40 px of borders in 20 px: both halve
}

TEST(Affine2, ComposesAndInverts) {
    Affine2 xf = Affine2::TRS({100, 50}, kPi / 2, {2, 3});
    Vec2 p = xf.Apply({10, 0});
    EXPECT_NEAR(p.x, 100, 1e-4f); // x scaled by 2, then turned a quarter clockwise (y down)
    EXPECT_NEAR(p.y, 70, 1e-4f);
    Affine2 both = Affine2::Translate({5, 0}) * Affine2::Scale({2, 2});
    EXPECT_EQ(both.Apply({1, 1}), (Vec2{7, 2})); // scale first, then move
    Vec2 back = xf.Inverse().Apply(xf.Apply({-7, 13}));
    EXPECT_NEAR(back.x, -7, 1e-3f);
    EXPECT_NEAR(back.y, 13, 1e-3f);
    EXPECT_EQ(Affine2::Scale({0, 1}).Inverse().Apply({3, 4}), (Vec2{3, 4}));
}

TEST(Letterbox, MapsWindowPixelsToTheLogicalScreen) {
    struct Case {
        Vec2 window, in, expected;
    };
    const Vec2 logical{1080, 1920};
    const Case cases[] = {
        {{540, 960}, {270, 480}, {540, 960}},  // same shape, half size
        {{1080, 960}, {270, 0}, {0, 0}},       // wide window: bars left and right
        {{1080, 960}, {540, 480}, {540, 960}},
        {{540, 1920}, {0, 480}, {0, 0}},       // tall window: bars above and below
        {{1080, 960}, {0, 0}, {-540, 0}},      // on a bar: outside the screen
    };
    for (const Case& c : cases) {
        Vec2 got = Letterbox::Fit(c.window, logical).WindowToLogical(c.in);
        EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
    }
}

} // namespace
} // namespace zv
