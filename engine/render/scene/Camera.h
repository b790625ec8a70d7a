#pragma once
// An orthographic camera looking along +z at the play plane (z = 0); the game's cameras sit at
// z = -10. Screen points are in logical pixels (y down) of the screen, or of the camera's own
// off-screen image when it has one (the close-ups shown in the result screens).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/render/Texture.h"

#include <vector>

namespace zv {

class Camera : public Component {
public:
    Camera() { SetDrawRole(DrawRole::Camera); }

    float size = 5;        // half the view height, in world units
    float aspect = 0;      // width / height; 0 follows the screen (or the off-screen image)
    float depth = 0;       // lower draws first
    Color backgroundColor = Color::FromBytes(49, 77, 121);
    bool clear = true;     // fill with the background before drawing
    int cullingMask = -1;  // bit per object layer
    bool isMain = false;
    Vec2 targetSize{};     // pixels of an off-screen image to draw into; zero: the screen

    // The first enabled main camera, or null.
    static Camera* Main();
    // Enabled cameras, in the order they were enabled.
    static const std::vector<Camera*>& Enabled();
    // The logical screen, set by the render system (1080 x 1920 until then).
    static void SetScreenSize(Vec2 pixels);
    static Vec2 ScreenSize();

    float OrthographicSize() const { return size; }
    void SetOrthographicSize(float s) { size = s; }
    float Aspect() const;
    void SetAspect(float a) { aspect = a; }
    void ResetAspect() { aspect = 0; }
    bool Culls(int layer) const { return layer >= 0 && layer < 32 && (unsigned(cullingMask) >> layer) & 1u; }

    // Draws into an image rather than the screen: one given by SetTargetTexture, or one of
    // targetSize that the render system makes on the first frame.
    bool RendersToTarget() const { return targetTexture_ != nullptr || (targetSize.x >= 1 && targetSize.y >= 1); }
    const TexturePtr& TargetTexture() const { return targetTexture_; }
    void SetTargetTexture(TexturePtr texture) { targetTexture_ = std::move(texture); }
    // Pixel size of what the camera draws into.
    Vec2 PixelSize() const;

    // z of the screen point is the distance in front of the camera: 0 gives a point on the
    // camera's own z, 10 the play plane for a camera at z = -10.
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    // z of the result is the world point's distance in front of the camera.
    Vec3 WorldToScreenPoint(Vec3 world) const;
    // World (x, y) to pixels; what renderers draw with.
    Affine2 WorldToPixels() const;
    float PixelsPerUnit() const;
    // False for a camera that cannot show anything (a size or aspect of 0).
    bool CanDraw() const;

    void OnEnabled() override;
    void OnDisabled() override;
    ~Camera() override;

    void SetSize(float s) { size = s; }
    void SetDepth(float d) { depth = d; }

    template <class B>
    static void Reflect(B& t) {
        t.Field("size", &Camera::size)
            .Field("aspect", &Camera::aspect)
            .Field("depth", &Camera::depth)
            .Field("backgroundColor", &Camera::backgroundColor)
            .Field("clear", &Camera::clear)
            .Field("cullingMask", &Camera::cullingMask)
            .Field("isMain", &Camera::isMain)
            .Field("targetSize", &Camera::targetSize)
            .Method("SetSize", &Camera::SetSize)
            .Method("SetAspect", &Camera::SetAspect)
            .Method("ResetAspect", &Camera::ResetAspect)
            .Method("SetDepth", &Camera::SetDepth);
    }

private:
    TexturePtr targetTexture_;
    // Half extents of the view in world units and the pixels they map to.
    bool Frame(Vec2& halfWorld, Vec2& pixels) const;
};

} // namespace zv
