/*
 * Keeps the list of enabled cameras and turns a camera's size, aspect and placement into the
 * mapping between world units and pixels. PixelSize and Aspect feed Frame, whose half extents the
 * conversions in both directions are built on. The camera list and the logical screen size are
 * shared by all cameras. The list holds plain pointers, so a camera takes itself out when disabled
 * and again when destroyed.
 */
#include "engine/render/scene/Camera.h"

#include "engine/core/Object.h"

#include <algorithm>

namespace zv {
namespace {

std::vector<Camera*>& EnabledList() {
    static std::vector<Camera*> list;
    return list;
}

Vec2& Screen() {
    static Vec2 s{1080, 1920};
    return s;
}

} // namespace

Camera* Camera::Main() {
    for (Camera* c : EnabledList())
        if (c->isMain) return c;
    return nullptr;
}

const std::vector<Camera*>& Camera::Enabled() { return EnabledList(); }

void Camera::SetScreenSize(Vec2 pixels) {
    // A size under one pixel, or NaN, leaves the old one in place, so Aspect has no zero screen
    // height to divide by.
    if (pixels.x >= 1 && pixels.y >= 1) Screen() = pixels;
}

Vec2 Camera::ScreenSize() { return Screen(); }

void Camera::OnEnabled() {
    auto& l = EnabledList();
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Camera::OnDisabled() { std::erase(EnabledList(), this); }

Camera::~Camera() { std::erase(EnabledList(), this); }

Vec2 Camera::PixelSize() const {
    if (targetTexture_) return {float(targetTexture_->PixelWidth()), float(targetTexture_->PixelHeight())};
    if (targetSize.x >= 1 && targetSize.y >= 1) return {std::round(targetSize.x), std::round(targetSize.y)};
    return Screen();
}

float Camera::Aspect() const {
    if (aspect > 0) return aspect;
    Vec2 p = PixelSize();
    return p.x / p.y;
}

bool Camera::Frame(Vec2& halfWorld, Vec2& pixels) const {
    pixels = PixelSize();
    halfWorld = {size * Aspect(), size};
    return std::isfinite(halfWorld.x) && std::isfinite(halfWorld.y) && halfWorld.x > 1e-6f && halfWorld.y > 1e-6f;
}

bool Camera::CanDraw() const {
    Vec2 h, p;
    return Frame(h, p);
}

Affine2 Camera::WorldToPixels() const {
    Vec2 half, px;
    if (!Frame(half, px)) return Affine2::Scale({0, 0});
    Vec2 k{px.x * 0.5f / half.x, px.y * 0.5f / half.y};
    // The camera's own placement, without its scale: zooming is the size's job.
    Vec3 pos = Obj().Position();
    Affine2 camera = Affine2::Compose(pos.xy(), Obj().Rotation(), {1, 1});
    // The negative k.y turns world y (up) into pixel y (down), and the offset puts the camera's
    // position in the middle. With size 5 on 1080 x 1920, k.y is 192, so a point 5 units above the
    // camera lands at 960 - 960 = 0, the top edge.
    Affine2 toPixels{k.x, 0, 0, -k.y, px.x * 0.5f, px.y * 0.5f};
    return toPixels * camera.Inverse();
}

float Camera::PixelsPerUnit() const {
    Vec2 half, px;
    if (!Frame(half, px)) return 0;
    return px.y * 0.5f / half.y;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    Vec3 pos = Obj().Position();
    Vec2 half, px;
    if (!Frame(half, px)) return {pos.x, pos.y, pos.z + screen.z};
    Vec2 local{(screen.x - px.x * 0.5f) * half.x * 2 / px.x, (px.y * 0.5f - screen.y) * half.y * 2 / px.y};
    Vec2 w = Affine2::Compose(pos.xy(), Obj().Rotation(), {1, 1}).Apply(local);
    return {w.x, w.y, pos.z + screen.z};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    Vec2 p = WorldToPixels().Apply(world.xy());
    return {p.x, p.y, world.z - Obj().Position().z};
}

} // namespace zv
