/*
 * Dresses one level button as current, finished or locked, and starts its level on a click. SetUp
 * stores level and isLock, which OnClick relies on, and hides buttons past the mode's last level.
 */
#include "game/screens/LevelBtn.h"

#include "engine/ui/Image.h"
#include "game/audio/SoundManager.h"
#include "game/flow/Controller.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/ScreenHelpers.h"
#include "game/screens/ScreenRoutes.h"
#include "game/screens/SelectLevelPanel.h"

#include <algorithm>

void LevelBtn::SetUp(int lvl, GameMode m) {
    if (lvl > ScreenHelpers::TotalLevel(m)) {
        GetObject()->SetActive(false);
        return;
    }
    GetObject()->SetActive(true);
    level = lvl;
    mode = m;
    int total0 = ScreenHelpers::TotalLevel(GameMode::Mode0);
    int u = std::min(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), total0);
    // The highest open level, capped by the totals. With 50 levels and 12 unlocked, a is 12: level
    // 11 looks finished, 12 current and 13 locked.
    int a = std::min(ScreenHelpers::TotalLevel(m), u);
    if (levelDoneTmp) levelDoneTmp->SetText(std::to_string(level));
    if (levelCurrentTmp) levelCurrentTmp->SetText(std::to_string(level));
    isLock = a < level;
    for (auto* o : {currentObj.Get(), doneObj.Get(), lockObj.Get()})
        if (o) o->SetActive(false);
    zv::Object* shown = isLock ? lockObj.Get() : level == a ? currentObj.Get() : doneObj.Get();
    if (shown) {
        shown->SetActive(true);
        // Points the button at the look now shown, since the other two are inactive.
        if (btn) btn->targetGraphic = zv::Ref<zv::UiGraphic>(shown->GetComponent<zv::Image>());
    }
}

void LevelBtn::OnClick() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::homeClick, 1);
    // UnlockAll builds skip both the lock and the lives check.
    if (!ScreenRoutes::UnlockAll()) {
        if (isLock) {
            ScreenHelpers::ShowMessage("/FinishMode/KeepPlayingText");
            return;
        }
        if (!ScreenRoutes::OpenLivesIfNone()) return;
    }
    if (auto* panel = SelectLevelPanel::Instance()) panel->Close();
    if (auto* c = Controller::Instance()) c->PlayChallenge(level, GameMode::Mode0, false);
}
