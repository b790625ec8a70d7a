#include "engine/render/StrokeBuilder.h"

#include <vector>

namespace zv {
namespace {

Vec2 LeftNormal(Vec2 d) { return {-d.y, d.x}; }

Vec2 RotateVec(Vec2 v, float radians) {
    float cs = std::cos(radians), sn = std::sin(radians);
    return {v.x * cs - v.y * sn, v.x * sn + v.y * cs};
}

// Adds the arc points after `first` (which is already in the mesh) and fans them from `hub`.
// Returns the index of the last arc point.
int Arc(Mesh& mesh, int hub, int first, Vec2 center, Vec2 startVec, float sweep, SDL_Color color,
        float radius) {
    int steps = StrokeBuilder::ArcSteps(radius, sweep);
    int prev = first;
    for (int i = 1; i <= steps; ++i) {
        int cur = mesh.Add(center + RotateVec(startVec, sweep * float(i) / float(steps)), color);
        mesh.Triangle(hub, prev, cur);
        prev = cur;
    }
    return prev;
}

} // namespace

int StrokeBuilder::ArcSteps(float radius, float sweepRadians) {
    float step = 0.8f;
    if (radius > 0.5f) step = std::clamp(2.0f * std::acos(1.0f - 0.35f / radius), 0.05f, 0.8f);
    return std::max(1, int(std::ceil(std::fabs(sweepRadians) / step)));
}

void StrokeBuilder::Build(Mesh& mesh, std::span<const Vec2> input, float width, Color start, Color end) {
    if (!(width > 0)) return;
    // Repeated points have no direction; the arm often stacks them while it waits.
    std::vector<Vec2> p;
    p.reserve(input.size());
    for (Vec2 v : input) {
        if (!std::isfinite(v.x) || !std::isfinite(v.y)) continue;
        if (p.empty() || (v - p.back()).SqrLength() > 1e-6f) p.push_back(v);
    }
    if (p.empty()) return;
    float h = width * 0.5f;
    if (p.size() == 1) {
        SDL_Color c = ToSdlColor(start);
        int hub = mesh.Add(p[0], c);
        int first = mesh.Add(p[0] + Vec2{h, 0}, c);
        Arc(mesh, hub, first, p[0], {h, 0}, 2 * kPi, c, h);
        return;
    }

    size_t n = p.size();
    std::vector<Vec2> dir(n - 1);
    std::vector<float> segLen(n - 1), along(n, 0.0f);
    for (size_t i = 0; i + 1 < n; ++i) {
        Vec2 d = p[i + 1] - p[i];
        segLen[i] = d.Length();
        dir[i] = d / segLen[i];
        along[i + 1] = along[i] + segLen[i];
    }
    float total = along[n - 1];
    auto colorAt = [&](size_t k) { return ToSdlColor(Color::Lerp(start, end, along[k] / total)); };

    // Start cap: half a circle from the left side round the back to the right side.
    SDL_Color c0 = colorAt(0);
    Vec2 n0 = LeftNormal(dir[0]) * h;
    int hub = mesh.Add(p[0], c0);
    int prevL = mesh.Add(p[0] + n0, c0);
    int prevR = Arc(mesh, hub, prevL, p[0], n0, kPi, c0, h);

    for (size_t k = 1; k + 1 < n; ++k) {
        Vec2 din = dir[k - 1], dout = dir[k];
        Vec2 nin = LeftNormal(din), nout = LeftNormal(dout);
        float cross = Vec2::Cross(din, dout), dot = Vec2::Dot(din, dout);
        SDL_Color ck = colorAt(k);
        if (std::fabs(cross) < 1e-4f && dot > 0) {
            int l = mesh.Add(p[k] + nout * h, ck), r = mesh.Add(p[k] - nout * h, ck);
            mesh.Quad(prevL, prevR, r, l);
            prevL = l;
            prevR = r;
            continue;
        }
        float side = cross > 0 ? 1.0f : -1.0f; // the side the line turns towards is the inner one
        Vec2 bis = (nin + nout).Normalized();
        Vec2 inner = p[k];
        if (bis.SqrLength() > 0) {
            float cosHalf = std::max(Vec2::Dot(bis, nin), 1e-3f);
            // Past the neighbouring segments the miter point would fold the strip over itself.
            float minSeg = std::min(segLen[k - 1], segLen[k]);
            float len = std::min(h / cosHalf, std::sqrt(h * h + minSeg * minSeg));
            inner = p[k] + bis * (side * len);
        }
        Vec2 outIn = nin * (-side * h), outOut = nout * (-side * h);
        int innerIdx = mesh.Add(inner, ck);
        int outerIn = mesh.Add(p[k] + outIn, ck);
        if (side > 0) mesh.Quad(prevL, prevR, outerIn, innerIdx);
        else mesh.Quad(prevL, prevR, innerIdx, outerIn);
        float sweep = std::atan2(Vec2::Cross(outIn, outOut), Vec2::Dot(outIn, outOut));
        int outerOut = Arc(mesh, innerIdx, outerIn, p[k], outIn, sweep, ck, h);
        if (side > 0) {
            prevL = innerIdx;
            prevR = outerOut;
        } else {
            prevL = outerOut;
            prevR = innerIdx;
        }
    }

    // Last segment and the end cap: from the left side round the front to the right side.
    SDL_Color ce = colorAt(n - 1);
    Vec2 ne = LeftNormal(dir[n - 2]) * h;
    int l = mesh.Add(p[n - 1] + ne, ce), r = mesh.Add(p[n - 1] - ne, ce);
    mesh.Quad(prevL, prevR, r, l);
    int endHub = mesh.Add(p[n - 1], ce);
    int last = Arc(mesh, endHub, l, p[n - 1], ne, -kPi, ce, h);
    (void)last;
}

} // namespace zv
