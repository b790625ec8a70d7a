#pragma once
// The way-showing line of a level whose hint is an object in the level: hidden until the player
// takes the hint. For now the line runs straight through the designer's points; the evenly spaced
// path and its animation come with the hint overlay's own work.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/scene/LineRenderer.h"

#include <vector>

class HintSetUp : public zv::Component {
public:
    std::vector<zv::Ref<zv::Object>> point; // corners of the path, in order
    zv::Vec3 t{};                           // own position, taken before the first frame
    zv::Ref<zv::LineRenderer> line;

    void OnFirstFrame() override;
    void ShowHint();
    bool IsShown() const { return line && line->Enabled(); }

    template <class B>
    static void Reflect(B& b) {
        b.Field("point", &HintSetUp::point).Field("line", &HintSetUp::line).Method("ShowHint", &HintSetUp::ShowHint);
    }

private:
    void LayLine();
};
