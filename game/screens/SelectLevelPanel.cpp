#include "game/screens/SelectLevelPanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/LevelManager.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/Home.h"

#include <algorithm>

void SelectLevelPanel::SetUp(GameMode m) {
    mode = m;
    int total = LevelManager::Instance() ? LevelManager::Instance()->GetTotalLevel(GameMode::Mode0) : 0;
    currentLevel = std::min(PrefInfo::GetTotalUnlockedLevel(GameMode::Mode0), total);
    if (levelPlayTmp)
        levelPlayTmp->SetText(Localization::GetEntry(levelPlayTmp.Get(), "/Common/LevelText", "LEVEL").Content + " " +
                              std::to_string(currentLevel));
    Active();
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpOpen, 1);
}

void SelectLevelPanel::Close() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpClose, 0.5f);
    Deactive();
}

void SelectLevelPanel::OnClickHome() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (auto* home = Home::Instance()) {
        home->SetUp();
        home->Show();
    }
    Deactive();
}
