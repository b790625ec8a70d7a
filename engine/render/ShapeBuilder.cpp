#include <algorithm>
#include "engine/render/ShapeBuilder.h"

#include "engine/render/StrokeBuilder.h"

#include <vector>

namespace zv {
namespace {

float SignedArea(std::span<const Vec2> p) {
    float a = 0;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) a += Vec2::Cross(p[j], p[i]);
    return a * 0.5f;
}

bool InTriangle(Vec2 q, Vec2 a, Vec2 b, Vec2 c) {
    float d1 = Vec2::Cross(b - a, q - a), d2 = Vec2::Cross(c - b, q - b), d3 = Vec2::Cross(a - c, q - c);
    bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    return !(neg && pos);
}

// Fans a convex outline from its first vertex.
void ConvexFan(Mesh& mesh, std::span<const Vec2> outline, SDL_Color c, const Rect* uvFrom = nullptr) {
    if (outline.size() < 3) return;
    int base = int(mesh.vertices.size());
    for (Vec2 p : outline) {
        Vec2 uv{};
        if (uvFrom) uv = {(p.x - uvFrom->x) / uvFrom->w, (p.y - uvFrom->y) / uvFrom->h};
        mesh.Add(p, c, uv);
    }
    for (int i = 1; i + 1 < int(outline.size()); ++i) mesh.Triangle(base, base + i, base + i + 1);
}

// Where a ray from the centre of r at `angle` (0 = up, clockwise) leaves the rectangle.
Vec2 RectEdgePoint(const Rect& r, float angle) {
    Vec2 c = r.Center(), d{std::sin(angle), -std::cos(angle)};
    float hw = r.w * 0.5f, hh = r.h * 0.5f;
    float tx = std::fabs(d.x) > 1e-6f ? hw / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? hh / std::fabs(d.y) : 1e30f;
    return c + d * std::min(tx, ty);
}

} // namespace

void ShapeBuilder::FillRect(Mesh& mesh, const Rect& r, Color color) {
    if (r.Empty()) return;
    SDL_Color c = ToSdlColor(color);
    int a = mesh.Add({r.x, r.y}, c, {0, 0}), b = mesh.Add({r.Right(), r.y}, c, {1, 0});
    int d = mesh.Add({r.Right(), r.Bottom()}, c, {1, 1}), e = mesh.Add({r.x, r.Bottom()}, c, {0, 1});
    mesh.Quad(a, b, d, e);
}

void ShapeBuilder::Quad(Mesh& mesh, const Affine2& xf, Vec2 size, Color color, const Rect& uv) {
    if (std::fabs(xf.Determinant() * size.x * size.y) < 1e-9f) return; // a zero scale draws nothing
    SDL_Color c = ToSdlColor(color);
    float hw = size.x * 0.5f, hh = size.y * 0.5f;
    // SDL's software triangle filler smears big textured triangles that are not axis-aligned (a
    // turning wheel): such a quad goes out as a grid of cells of at most kCell screen pixels.
    constexpr float kCell = 160;
    bool turned = std::fabs(xf.b) > 1e-4f || std::fabs(xf.c) > 1e-4f;
    float w = std::hypot(xf.a, xf.b) * size.x, h = std::hypot(xf.c, xf.d) * size.y;
    int nx = turned ? std::clamp(int(std::ceil(w / kCell)), 1, 16) : 1;
    int ny = turned ? std::clamp(int(std::ceil(h / kCell)), 1, 16) : 1;
    int first = int(mesh.vertices.size());
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) {
            float fx = float(i) / float(nx), fy = float(j) / float(ny);
            mesh.Add(xf.Apply({-hw + size.x * fx, -hh + size.y * fy}), c, {uv.x + uv.w * fx, uv.y + uv.h * fy});
        }
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            int a = first + j * (nx + 1) + i;
            mesh.Quad(a, a + 1, a + nx + 2, a + nx + 1);
        }
}

void ShapeBuilder::RoundedRect(Mesh& mesh, const Rect& r, float radius, Color color) {
    if (r.Empty()) return;
    radius = std::clamp(radius, 0.0f, std::min(r.w, r.h) * 0.5f);
    if (radius < 0.5f) return FillRect(mesh, r, color);
    int steps = StrokeBuilder::ArcSteps(radius, kPi * 0.5f);
    std::vector<Vec2> outline;
    outline.reserve(size_t(steps + 1) * 4);
    // Corner centres clockwise from top-left; each arc turns a quarter from its start angle.
    const Vec2 centres[4] = {{r.x + radius, r.y + radius}, {r.Right() - radius, r.y + radius},
                             {r.Right() - radius, r.Bottom() - radius}, {r.x + radius, r.Bottom() - radius}};
    for (int corner = 0; corner < 4; ++corner) {
        float a0 = kPi + corner * kPi * 0.5f;
        for (int i = 0; i <= steps; ++i) {
            float a = a0 + kPi * 0.5f * float(i) / float(steps);
            outline.push_back(centres[corner] + Vec2{std::cos(a), std::sin(a)} * radius);
        }
    }
    ConvexFan(mesh, outline, ToSdlColor(color), &r);
}

void ShapeBuilder::Circle(Mesh& mesh, Vec2 center, float radius, Color color) {
    if (!(radius > 0)) return;
    int steps = std::max(8, StrokeBuilder::ArcSteps(radius, 2 * kPi));
    SDL_Color c = ToSdlColor(color);
    int hub = mesh.Add(center, c, {0.5f, 0.5f});
    int first = -1, prev = -1;
    for (int i = 0; i < steps; ++i) {
        float a = 2 * kPi * float(i) / float(steps);
        Vec2 d{std::cos(a), std::sin(a)};
        int cur = mesh.Add(center + d * radius, c, Vec2{0.5f, 0.5f} + d * 0.5f);
        if (prev >= 0) mesh.Triangle(hub, prev, cur);
        else first = cur;
        prev = cur;
    }
    mesh.Triangle(hub, prev, first);
}

void ShapeBuilder::Polygon(Mesh& mesh, std::span<const Vec2> points, Color color) {
    if (points.size() < 3) return;
    SDL_Color c = ToSdlColor(color);
    int base = int(mesh.vertices.size());
    for (Vec2 p : points) mesh.Add(p, c);
    // Ear clipping on a counter-clockwise copy of the index ring.
    std::vector<int> ring(points.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = int(i);
    if (SignedArea(points) < 0) std::reverse(ring.begin(), ring.end());
    size_t guard = ring.size() * ring.size();
    size_t i = 0;
    while (ring.size() > 3 && guard-- > 0) {
        size_t n = ring.size();
        int ia = ring[(i + n - 1) % n], ib = ring[i % n], ic = ring[(i + 1) % n];
        Vec2 a = points[ia], b = points[ib], cc = points[ic];
        bool ear = Vec2::Cross(b - a, cc - b) > 0;
        for (size_t k = 0; ear && k < n; ++k) {
            int q = ring[k];
            if (q != ia && q != ib && q != ic && InTriangle(points[q], a, b, cc)) ear = false;
        }
        if (ear) {
            mesh.Triangle(base + ia, base + ib, base + ic);
            ring.erase(ring.begin() + long(i % n));
        } else {
            ++i;
        }
    }
    // A self-intersecting outline runs out of ears; what is left is fanned rather than lost.
    for (size_t k = 1; k + 1 < ring.size(); ++k) mesh.Triangle(base + ring[0], base + ring[k], base + ring[k + 1]);
}

void ShapeBuilder::Sliced(Mesh& mesh, const Affine2& xf, Vec2 size, Vec2 textureSize, SliceBorders b,
                          Color color) {
    if (textureSize.x <= 0 || textureSize.y <= 0 || std::fabs(size.x * size.y * xf.Determinant()) < 1e-9f)
        return;
    float sw = std::fabs(size.x), sh = std::fabs(size.y);
    float kx = b.left + b.right > sw ? sw / (b.left + b.right) : 1.0f;
    float ky = b.top + b.bottom > sh ? sh / (b.top + b.bottom) : 1.0f;
    float xs[4] = {-sw * 0.5f, -sw * 0.5f + b.left * kx, sw * 0.5f - b.right * kx, sw * 0.5f};
    float ys[4] = {-sh * 0.5f, -sh * 0.5f + b.top * ky, sh * 0.5f - b.bottom * ky, sh * 0.5f};
    float us[4] = {0, b.left / textureSize.x, 1 - b.right / textureSize.x, 1};
    float vs[4] = {0, b.top / textureSize.y, 1 - b.bottom / textureSize.y, 1};
    SDL_Color c = ToSdlColor(color);
    int base = int(mesh.vertices.size());
    // Unturned, the grid's lines sit on whole pixels. SDL's software renderer draws each cell as
    // its own rectangle, cutting position and width to whole pixels apart, so cells meeting at a
    // fraction of a pixel could leave a one-pixel gap between them (a light seam across a plank).
    bool snap = xf.b == 0 && xf.c == 0;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            Vec2 p = xf.Apply({xs[col], ys[row]});
            if (snap) p = {std::round(p.x), std::round(p.y)};
            mesh.Add(p, c, {us[col], vs[row]});
        }
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            int i = base + row * 4 + col;
            mesh.Quad(i, i + 1, i + 5, i + 4);
        }
}

void ShapeBuilder::Filled(Mesh& mesh, const Rect& r, Color color, FillMethod method, float amount) {
    amount = Clamp01(amount);
    if (r.Empty() || amount <= 0) return;
    SDL_Color c = ToSdlColor(color);
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        Rect part = r;
        if (method == FillMethod::Horizontal) part.w = r.w * amount;
        else part = {r.x, r.Bottom() - r.h * amount, r.w, r.h * amount};
        const Vec2 corners[4] = {{part.x, part.y}, {part.Right(), part.y}, {part.Right(), part.Bottom()},
                                 {part.x, part.Bottom()}};
        ConvexFan(mesh, corners, c, &r);
        return;
    }
    // Radial: a fan from the centre through the rectangle's outline, corner by corner.
    float sweep = 2 * kPi * amount;
    std::vector<Vec2> outline{r.Center(), RectEdgePoint(r, 0)};
    Vec2 cc = r.Center();
    const Vec2 corners[4] = {{r.Right(), r.y}, {r.Right(), r.Bottom()}, {r.x, r.Bottom()}, {r.x, r.y}};
    for (Vec2 k : corners) {
        float a = std::atan2(k.x - cc.x, -(k.y - cc.y));
        if (a < 0) a += 2 * kPi;
        if (a < sweep) outline.push_back(k);
    }
    outline.push_back(RectEdgePoint(r, sweep));
    // The fan from the centre is only convex per slice, so emit triangles from the hub.
    int base = int(mesh.vertices.size());
    for (Vec2 p : outline) mesh.Add(p, c, {(p.x - r.x) / r.w, (p.y - r.y) / r.h});
    for (int i = 1; i + 1 < int(outline.size()); ++i) mesh.Triangle(base, base + i, base + i + 1);
}

} // namespace zv
