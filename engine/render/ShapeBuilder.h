#pragma once
// Triangles for sprites and UI shapes, in screen pixels. Pure geometry, so tests can look at
// it without a renderer.
#include "engine/render/Affine2.h"
#include "engine/render/Mesh.h"
#include "engine/render/Rect.h"

#include <span>

namespace zv {

// Horizontal fills from the left, Vertical from the bottom, Radial360 clockwise from the top:
// the fills the game's bars and timers use.
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Borders of a sliced sprite, in the texture's drawn-size pixels.
struct SliceBorders {
    float left = 0, top = 0, right = 0, bottom = 0;
};

class ShapeBuilder {
public:
    static void FillRect(Mesh& mesh, const Rect& r, Color color);
    // The quad of a local rectangle centred on the origin, mapped by xf; uv spans the texture.
    static void Quad(Mesh& mesh, const Affine2& xf, Vec2 size, Color color, const Rect& uv = {0, 0, 1, 1});
    static void RoundedRect(Mesh& mesh, const Rect& r, float radius, Color color);
    static void Circle(Mesh& mesh, Vec2 center, float radius, Color color);
    // Any simple polygon, either winding; concave ones are ear-clipped.
    static void Polygon(Mesh& mesh, std::span<const Vec2> points, Color color);
    // Nine pieces: corners keep their size, edges stretch one way, the middle both. Borders
    // shrink evenly when the size is smaller than they are.
    static void Sliced(Mesh& mesh, const Affine2& xf, Vec2 size, Vec2 textureSize, SliceBorders borders,
                       Color color);
    // The part of the rectangle an image with a fill amount shows, with matching uvs.
    static void Filled(Mesh& mesh, const Rect& r, Color color, FillMethod method, float amount);
};

} // namespace zv
