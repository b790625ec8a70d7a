/*
 * Draws a polyline as up to three strokes on top of one another: a wider outline, the line itself,
 * and a narrower, lighter core. Draw first turns the positions into pixels in screen_, which all
 * the strokes then read. Stroke hands a line of even width to the device and has BuildTapered make
 * a mesh for any other. The position setters hold the count to kMaxPositions.
 */
#include "engine/render/scene/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/ShapeBuilder.h"

namespace zv {

void LineRenderer::SetPositionCount(int count) {
    if (count < 0 || count > kMaxPositions) {
        Log::Warning("line on " + Obj().Describe() + ": " + std::to_string(count) + " positions asked for; keeping " +
                     std::to_string(std::clamp(count, 0, kMaxPositions)));
        count = std::clamp(count, 0, kMaxPositions);
    }
    positions.resize(size_t(count));
}

void LineRenderer::SetPosition(int index, Vec3 position) {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("line on " + Obj().Describe() + ": no position " + std::to_string(index) + " of " +
                     std::to_string(PositionCount()));
        return;
    }
    positions[size_t(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= PositionCount()) {
        Log::Warning("line on " + Obj().Describe() + ": no position " + std::to_string(index) + " of " +
                     std::to_string(PositionCount()));
        return {};
    }
    return positions[size_t(index)];
}

void LineRenderer::SetPositions(std::span<const Vec3> points) {
    // Points past the limit are dropped without a warning, unlike in SetPositionCount.
    size_t n = std::min(points.size(), size_t(kMaxPositions));
    positions.assign(points.begin(), points.begin() + std::ptrdiff_t(n));
}

void LineRenderer::Draw(RenderContext& ctx) {
    // Written as !(a > 0) so that a NaN alpha counts as invisible too.
    if (positions.empty() || (!(startColor.a > 0) && !(endColor.a > 0))) return;
    Affine2 toScreen = useWorldSpace ? ctx.view : ctx.view * Obj().WorldMatrix();
    screen_.clear();
    for (const Vec3& p : positions) {
        Vec2 s = toScreen.Apply(p.xy());
        // A point that is not finite is left out, and the line then joins its neighbours directly.
        if (std::isfinite(s.x) && std::isfinite(s.y)) screen_.push_back(s);
    }
    float w0 = startWidth * ctx.pixelsPerUnit, w1 = endWidth * ctx.pixelsPerUnit;
    if (screen_.empty() || !(std::max(w0, w1) > 0)) return;
    if (outlineWidth > 0) {
        float o = 2 * outlineWidth * ctx.pixelsPerUnit;
        Color c0 = outlineColor, c1 = outlineColor;
        // The outline fades along with the line's own alpha at each end.
        c0.a *= startColor.a;
        c1.a *= endColor.a;
        Stroke(ctx, w0 + o, w1 + o, c0, c1);
    }
    Stroke(ctx, w0, w1, startColor, endColor);
    if (shade > 0) {
        auto light = [&](Color c) {
            Color l = Color::Lerp(c, Color::White(), std::min(shade, 1.0f));
            l.a = c.a;
            return l;
        };
        Stroke(ctx, w0 * kCoreShare, w1 * kCoreShare, light(startColor), light(endColor));
    }
}

void LineRenderer::Stroke(RenderContext& ctx, float startPx, float endPx, Color start, Color end) {
    if (std::fabs(startPx - endPx) < 0.01f) {
        ctx.device.DrawPolyline(screen_, startPx, start, end);
        return;
    }
    BuildTapered(startPx, endPx, start, end);
    ctx.device.DrawMesh(mesh_);
}

// The device strokes one width. A tapered line is built here from quads and a disc at every
// point instead; where pieces overlap a translucent line shows darker, which the tapered
// decorations can live with (the arm has one width and goes through the device's stroke).
void LineRenderer::BuildTapered(float startPx, float endPx, Color startColor, Color endColor) {
    mesh_.Clear();
    std::vector<float> along(screen_.size(), 0.0f);
    // Running length up to each point, so that width and colour follow distance and not the
    // point's index. With segments of 30 and 10 pixels the middle point gets t = 30 / 40 = 0.75.
    for (size_t i = 1; i < screen_.size(); ++i) along[i] = along[i - 1] + Vec2::Distance(screen_[i - 1], screen_[i]);
    // This needs at least one point; Draw returns before any stroke when screen_ is empty.
    float total = along.back();
    auto t = [&](size_t i) { return total > 0 ? along[i] / total : 0.0f; };
    for (size_t i = 0; i < screen_.size(); ++i) {
        float w = Lerp(startPx, endPx, t(i)) * 0.5f;
        Color c = Color::Lerp(startColor, endColor, t(i));
        ShapeBuilder::Circle(mesh_, screen_[i], w, c);
        if (i + 1 == screen_.size()) break;
        Vec2 d = (screen_[i + 1] - screen_[i]).Normalized();
        // Two points on the same spot give no direction to build a quad along; the disc just added
        // covers the spot.
        if (d.SqrLength() == 0) continue;
        Vec2 n{-d.y, d.x};
        float w2 = Lerp(startPx, endPx, t(i + 1)) * 0.5f;
        SDL_Color c0 = ToSdlColor(c), c1 = ToSdlColor(Color::Lerp(startColor, endColor, t(i + 1)));
        // n is the direction turned by a quarter, so the corners lie half a width to either side.
        // They go round the quad in order: a and b at this point, e and f at the next.
        int a = mesh_.Add(screen_[i] + n * w, c0), b = mesh_.Add(screen_[i] - n * w, c0);
        int e = mesh_.Add(screen_[i + 1] - n * w2, c1), f = mesh_.Add(screen_[i + 1] + n * w2, c1);
        mesh_.Quad(a, b, e, f);
    }
}

} // namespace zv
