// Playing only the part of a frame that changed (RenderDevice, draw-only-changes on).
#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace zv {
namespace {

// Compares the current recording with the last one drawn, op by op, and reduces the differences to
// one box of the canvas plus a list of changed off-screen targets. PlayRegion then replays the
// recording with canvas draws clipped to that box and the listed targets redrawn in full.
// ChangedRegion has to run first and return true, because its box and list are what PlayRegion
// works from. Vertex positions are compared with the box directly, so both are in logical pixels.
struct Box {
    // Starts inside out, so the first Add sets all four edges; a single point then counts as not
    // empty.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    bool Empty() const { return x1 < x0 || y1 < y0; }
    void Add(float x, float y) {
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    void Add(const Box& b) {
        // Adding an empty box's corners would stretch this one to 1e30 both ways.
        if (!b.Empty()) Add(b.x0, b.y0), Add(b.x1, b.y1);
    }
    // The part of b on a canvas of w x h; draws off the canvas (a rig far off to the side, seen
    // by no camera that shows it) change nothing on it.
    void AddOn(const Box& b, float w, float h) {
        // A box wholly off the canvas turns inside out and is dropped: x from -50 to -10 becomes 0
        // to -10.
        Box c{std::max(b.x0, 0.0f), std::max(b.y0, 0.0f), std::min(b.x1, w), std::min(b.y1, h)};
        Add(c);
    }
    bool Meets(const SDL_Rect& r) const {
        return !Empty() && x1 >= float(r.x) && y1 >= float(r.y) && x0 <= float(r.x + r.w) && y0 <= float(r.y + r.h);
    }
};

Box VertexBox(const SDL_Vertex* v, int n) {
    Box b;
    for (int i = 0; i < n; ++i) b.Add(v[i].position.x, v[i].position.y);
    return b;
}

bool Has(const std::vector<SDL_Texture*>& list, SDL_Texture* t) {
    return std::find(list.begin(), list.end(), t) != list.end();
}

} // namespace

bool RenderDevice::ChangedRegion(SDL_Rect& box, std::vector<SDL_Texture*>& targets) const {
    const Recording& a = recording;
    const Recording& b = lastDrawn;
    // Ops are paired by index, so one extra draw would mispair those after it.
    if (a.ops.size() != b.ops.size()) return false;
    targets.clear();
    Box changed;
    SDL_Texture* into = nullptr; // null: the canvas
    for (size_t i = 0; i < a.ops.size(); ++i) {
        const Op& x = a.ops[i];
        const Op& y = b.ops[i];
        if (x.kind != y.kind) return false;
        switch (x.kind) {
        case Op::Target:
            if (!(x == y)) return false;
            into = x.handle;
            break;
        case Op::Clip:
            if (!(x == y)) return false;
            break;
        case Op::Clear:
            if (x == y) break;
            // A new clear colour on the canvas touches every pixel, so no box would help.
            if (!into) return false;
            if (!Has(targets, into)) targets.push_back(into);
            break;
        case Op::Geometry: {
            // The op comparison comes first because it proves the counts and offsets equal before
            // memcmp reads both ranges. An op whose offsets moved therefore counts as changed even
            // if its vertices did not.
            bool same = x == y &&
                        std::memcmp(a.vertices.data() + x.vertex, b.vertices.data() + y.vertex,
                                    size_t(x.vertexCount) * sizeof(SDL_Vertex)) == 0 &&
                        std::memcmp(a.indices.data() + x.index, b.indices.data() + y.index,
                                    size_t(x.indexCount) * sizeof(int)) == 0;
            if (same) break;
            if (into) {
                if (!Has(targets, into)) targets.push_back(into);
            } else {
                changed.AddOn(VertexBox(a.vertices.data() + x.vertex, x.vertexCount), float(logicalW), float(logicalH));
                // The old place needs repainting too: a sprite moving from x 100..200 to 300..400
                // gives 100..400.
                changed.AddOn(VertexBox(b.vertices.data() + y.vertex, y.vertexCount), float(logicalW), float(logicalH));
            }
            break;
        }
        }
    }
    // A target whose picture changed changes wherever it is shown; one shown inside another
    // target is rare enough to draw everything.
    if (!targets.empty()) {
        into = nullptr;
        // Needs the finished target list, hence a second pass. The new recording is enough here,
        // as draws that moved had their old box added above.
        for (const Op& x : a.ops) {
            if (x.kind == Op::Target) into = x.handle;
            if (x.kind != Op::Geometry || !x.handle || !Has(targets, x.handle)) continue;
            if (into) return false;
            changed.AddOn(VertexBox(a.vertices.data() + x.vertex, x.vertexCount), float(logicalW), float(logicalH));
        }
    }
    // The box can be empty while targets still need redrawing.
    if (changed.Empty()) {
        box = {0, 0, 0, 0};
        return true;
    }
    // A pixel of margin for the edges' filtering; past half the canvas, all of it is as cheap.
    int x0 = std::max(0, int(std::floor(changed.x0)) - 1), y0 = std::max(0, int(std::floor(changed.y0)) - 1);
    // Edges 10.4 to 20.2 become 9 to 22, a width of 13.
    int x1 = std::min(logicalW, int(std::ceil(changed.x1)) + 1), y1 = std::min(logicalH, int(std::ceil(changed.y1)) + 1);
    if (x1 <= x0 || y1 <= y0) {
        box = {0, 0, 0, 0};
        return true;
    }
    box = {x0, y0, x1 - x0, y1 - y0};
    // On 1080x1920, a 1080x960 box still passes and 1080x961 does not.
    return int64_t(box.w) * box.h * 2 <= int64_t(logicalW) * logicalH;
}

void RenderDevice::PlayRegion(const SDL_Rect& box, const std::vector<SDL_Texture*>& targets) {
    const Recording& r = recording;
    bool onCanvas = true, drawing = box.w > 0 && box.h > 0;
    auto clipToBox = [&](const Op* clip) {
        SDL_Rect c = box;
        if (clip && clip->clipped) {
            SDL_Rect op{clip->x, clip->y, clip->w, clip->h};
            // A null rect would turn clipping off, so an off-canvas pixel stands for "draw
            // nothing".
            if (!SDL_IntersectRect(&box, &op, &c)) c = {-2, -2, 1, 1}; // nothing of it is in the box
        }
        SDL_RenderSetClipRect(renderer, &c);
    };
    for (const Op& op : r.ops) {
        if (op.kind == Op::Target) {
            onCanvas = !op.handle;
            // An unlisted target already holds its picture, so its ops are skipped until the next
            // Target op.
            drawing = onCanvas ? box.w > 0 && box.h > 0 : Has(targets, op.handle);
            if (!drawing) continue;
            if (SDL_SetRenderTarget(renderer, op.handle ? op.handle : frame) != 0) {
                drawing = false;
                continue;
            }
            if (onCanvas) {
                UseFrameScale();
                clipToBox(nullptr);
            }
            continue;
        }
        if (!drawing) continue;
        switch (op.kind) {
        case Op::Clear:
            SDL_SetRenderDrawColor(renderer, Uint8(op.color >> 24), Uint8(op.color >> 16), Uint8(op.color >> 8),
                                   Uint8(op.color));
            if (onCanvas) { // a clear fills the whole target whatever the clip; here only the box
                // Without blending the fill replaces old pixels, alpha included; a see-through
                // clear colour would otherwise let the last frame show.
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer, &box);
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
            } else {
                SDL_RenderClear(renderer);
            }
            break;
        case Op::Clip:
            if (onCanvas) {
                clipToBox(&op);
            } else {
                SDL_Rect rect{op.x, op.y, op.w, op.h};
                SDL_RenderSetClipRect(renderer, op.clipped ? &rect : nullptr);
            }
            break;
        case Op::Geometry:
            // Only saves work, since the clip would cut these draws anyway.
            if (onCanvas && !VertexBox(r.vertices.data() + op.vertex, op.vertexCount).Meets(box)) break;
            SDL_RenderGeometry(renderer, op.handle, r.vertices.data() + op.vertex, op.vertexCount,
                               r.indices.data() + op.index, op.indexCount);
            break;
        case Op::Target: break;
        }
    }
    // Marks every op as sent, skipped ones included, so a later Play does not repeat them.
    played = r.ops.size();
}

} // namespace zv
