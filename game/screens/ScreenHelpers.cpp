#include "game/screens/ScreenHelpers.h"

#include "game/flow/LevelManager.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"
#include "game/screens/MessagePanel.h"
#include "game/services/MasterControl.h"

namespace ScreenHelpers {

void ShowMessage(const std::string& path, const std::string& suffix) {
    if (auto* box = MessagePanel::Instance())
        box->SetUp(Localization::GetEntry(nullptr, path).Content + suffix,
                   Localization::GetEntry(nullptr, "/Common/MessageText").Content, false);
}

bool OpenLivesIfEmpty() {
    if (PrefInfo::GetHeart() > 0) return false;
    ShowMessage("/Screens/Lives/OutMessage");
    return true;
}

bool UnlockAll() {
    auto* hub = MasterControl::Instance();
    return hub && hub->adsState == AdsState::UnlockAll;
}

std::string LevelText(int n) { return Localization::GetEntry(nullptr, "/Common/LevelText").Content + " " + std::to_string(n); }

int TotalLevel(GameMode mode) { return LevelManager::Instance() ? LevelManager::Instance()->GetTotalLevel(mode) : 0; }

} // namespace ScreenHelpers
