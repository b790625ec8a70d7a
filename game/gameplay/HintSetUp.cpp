#include "game/gameplay/HintSetUp.h"

#include "game/flow/MyDebug.h"
#include "game/screens/GameUI.h"

#include <cmath>

namespace {

// Lengths are floats: a hair of slack keeps rounding from adding or dropping a vertex where the
// path is a whole number of spacings long.
constexpr float kSlack = 1e-4f;

} // namespace

std::vector<zv::Vec3> HintSetUp::PathVertices(const std::vector<zv::Vec3>& corners) {
    std::vector<zv::Vec3> out;
    if (corners.size() < 2) return out;
    float c = 0; // path length since the last vertex
    zv::Vec3 uLast{};
    for (size_t i = 1; i < corners.size(); ++i) {
        zv::Vec3 a = corners[i - 1], d = corners[i] - a;
        float L = d.Length();
        zv::Vec3 u = d.Normalized();
        int k = int(std::floor((c + L) / kSpacing + kSlack));
        for (int j = 0; j < k; ++j) out.push_back(a + u * (kSpacing - c + float(j) * kSpacing));
        c = c + L - kSpacing * float(k);
        if (std::fabs(c) < kSlack) c = 0;
        uLast = u;
    }
    if (c != 0) out.push_back(corners.back() + uLast * c);
    return out;
}

void HintSetUp::OnFirstFrame() {
    t = Obj().Position();
    SetUpLine();
    if (line && askedEarly_) line->SetEnabled(true);
}

void HintSetUp::SetUpLine() {
    if (!line) {
        MyDebug::LogWarning("HintSetUp: no line to draw the hint path with", GetObject());
        return;
    }
    std::vector<zv::Vec3> corners;
    for (auto& p : point) {
        if (p) corners.push_back(p->Position());
        else MyDebug::LogWarning("HintSetUp: a point of the hint path is missing; the path skips it", GetObject());
    }
    line->useWorldSpace = true;
    line->SetPositions(PathVertices(corners));
    line->SetEnabled(false);
    laid_ = true;
}

void HintSetUp::ShowHint() {
    // Taken before the first frame: shown once the path is laid.
    if (!laid_) askedEarly_ = true;
    else if (line) line->SetEnabled(true);
    if (auto* ui = GameUI::Instance()) ui->UpdateHint();
}
