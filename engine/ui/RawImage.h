#pragma once
// A texture made at run time (a close-up camera's render target) shown on a UI rect. With a camera
// set it shows that camera's target, read at paint time, so the picture is there in the very frame
// the camera first draws (headless captures draw only one frame).
#include "engine/render/scene/Camera.h"
#include "engine/ui/UiGraphic.h"

namespace zv {

class RawImage : public UiGraphic {
public:
    TexturePtr texture; // set by code; none draws nothing
    Ref<Camera> camera; // when set, its target texture is shown instead

    void Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<UiGraphic>().Field("camera", &RawImage::camera);
    }
};

} // namespace zv
