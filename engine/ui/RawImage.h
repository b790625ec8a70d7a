#pragma once
// A texture made at run time (a close-up camera's render target) shown on a UI rect.
#include "engine/core/Ref.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/UiGraphic.h"

namespace zv {

class RawImage : public UiGraphic {
public:
    TexturePtr texture; // set by code; none draws nothing
    // Or the camera whose image to show, read when painting: a camera makes its image only when it
    // first draws, in the same render pass as the UI, so a copy taken earlier would still be empty.
    Ref<Camera> source;

    void Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<UiGraphic>().Field("source", &RawImage::source);
    }
};

} // namespace zv
