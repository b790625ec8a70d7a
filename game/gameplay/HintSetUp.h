#pragma once
// The way-showing line of a level whose hint is an object in the level: a dotted path along the
// designer's points, laid out before the first frame and hidden until the player takes the hint.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/scene/LineRenderer.h"

#include <vector>

class HintSetUp : public zv::Component {
public:
    static constexpr float kSpacing = 0.4f; // path length between two vertices

    std::vector<zv::Ref<zv::Object>> point; // corners of the path, in order
    zv::Vec3 t{};                           // own position, taken before the first frame
    zv::Ref<zv::LineRenderer> line;

    void OnFirstFrame() override;
    // Shows the path laid at the start (it is never laid again) and refreshes the hint button.
    void ShowHint();
    bool IsShown() const { return line && line->Enabled(); }

    // Vertices every kSpacing of path length, counted on across corners: the first kSpacing after
    // the first corner, and a last one past the final corner by whatever length was left over.
    // Fewer than two corners make no path.
    static std::vector<zv::Vec3> PathVertices(const std::vector<zv::Vec3>& corners);

    template <class B>
    static void Reflect(B& b) {
        b.Field("point", &HintSetUp::point).Field("line", &HintSetUp::line).Method("ShowHint", &HintSetUp::ShowHint);
    }

private:
    bool laid_ = false;
    bool askedEarly_ = false;
    void SetUpLine();
};
