#pragma once
// The UI drawn by the render device. Sprite paths are asset paths, found under assetRoot
// (pass Assets::Root()). Filled images are drawn in their screen bounds (the device fills
// axis-aligned rects); everything else follows the element's quad, rotation included.
#include "engine/ui/UiPainter.h"

#include <string>

namespace zv {

class RenderDevice;

class RenderUiPainter : public UiPainter {
public:
    RenderUiPainter(RenderDevice& device, std::string assetRoot);

    void DrawImage(const UiImageDraw& draw) override;
    void DrawRawImage(const UiRawImageDraw& draw) override;
    void DrawText(const UiTextDraw& draw) override;
    Vec2 SpriteSize(std::string_view sprite) override;
    Vec2 MeasureText(const UiTextDraw& draw, float wrapWidth) override;

private:
    RenderDevice& device_;
    std::string root_;
    std::vector<TexturePtr> scratch_;
    TexturePtr Sprite(std::string_view path);
    std::string File(std::string_view path) const;
    TextStyle Prepare(const UiTextDraw& draw);
};

} // namespace zv
