#include "game/gameplay/HintSetUp.h"

#include "game/screens/GameUI.h"

void HintSetUp::OnFirstFrame() {
    t = GetObject()->Position();
    LayLine();
    if (line) line->SetEnabled(false);
}

void HintSetUp::LayLine() {
    if (!line) return;
    std::vector<zv::Vec3> corners;
    for (auto& p : point)
        if (p) corners.push_back(p->Position());
    // One point draws nothing.
    if (corners.size() < 2) corners.clear();
    line->useWorldSpace = true;
    line->SetPositions(corners);
}

void HintSetUp::ShowHint() {
    // Asked for before the first frame: lay it now.
    if (line && line->PositionCount() == 0) LayLine();
    if (line) line->SetEnabled(true);
    if (auto* ui = GameUI::Instance()) ui->UpdateHint();
}
