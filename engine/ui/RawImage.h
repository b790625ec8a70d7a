#pragma once
// A texture made at run time (a close-up camera's render target) shown on a UI rect.
#include "engine/ui/UiGraphic.h"

namespace zv {

class RawImage : public UiGraphic {
public:
    TexturePtr texture; // set by code; none draws nothing

    void Paint(UiPainter& painter, const UiQuad& quad, float groupAlpha) override;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<UiGraphic>();
    }
};

} // namespace zv
