/*
 * Shifts the listed elements up by bannerHeight on the first frame and back down on disable, with
 * lifted_ stopping a shift from being applied twice.
 */
#include "game/services/AdPanel.h"

#include "game/progress/PrefInfo.h"

void AdPanel::OnFirstFrame() {
    if (!PrefInfo::IsUsingAd()) {
        Obj().SetActive(false);
        return;
    }
    Lift(true);
}

void AdPanel::OnDisabled() { Lift(false); }

void AdPanel::Lift(bool up) {
    if (up == lifted_) return;
    lifted_ = up;
    for (auto& r : lift)
        if (r) {
            zv::Vec2 p = r->AnchoredPosition();
            r->SetAnchoredPosition({p.x, p.y + (up ? bannerHeight : -bannerHeight)});
        }
}
