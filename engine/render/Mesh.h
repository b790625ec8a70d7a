#pragma once
// Triangles for one SDL_RenderGeometry call: every shape, line and sprite ends up as one.
#include "engine/core/Math.h"

#include <SDL.h>

#include <vector>

namespace zv {

inline SDL_Color ToSdlColor(Color c) {
    auto byte = [](float v) { return Uint8(std::lround(Clamp01(v) * 255.0f)); };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

struct Mesh {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;

    int Add(Vec2 p, SDL_Color c, Vec2 uv = {}) {
        vertices.push_back({{p.x, p.y}, c, {uv.x, uv.y}});
        return int(vertices.size()) - 1;
    }
    void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    // Corners in order around the quad.
    void Quad(int a, int b, int c, int d) { indices.insert(indices.end(), {a, b, c, a, c, d}); }
    void Clear() { vertices.clear(); indices.clear(); }
    bool Empty() const { return indices.empty(); }
    Vec2 Position(int i) const { return {vertices[i].position.x, vertices[i].position.y}; }
};

} // namespace zv
