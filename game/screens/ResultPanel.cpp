#include "game/screens/ResultPanel.h"

#include <cmath>

#include "engine/core/Text.h"
#include "game/flow/GameController.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefInfo.h"

void ResultPanel::SetUp(int /*level*/, int /*earnedCoin*/) {
    zv::Time::SetTimeScale(1);
    GameController* gc = GameController::Instance();
    if (gc) {
        gc->canTap = false;
        totalStar = gc->currentStar;
    }
    canClick = true;
    // The final value of the count-up: cut, not rounded, to two decimals.
    if (iqText) iqText->SetText("IQ: " + zv::ToText(std::floor(PrefInfo::GetIQ() * 100.0f) / 100.0f));
    Show();
}

void ResultPanel::ChangeWinText(const std::string& /*str*/) {
    GameController* gc = GameController::Instance();
    if (!winText || !gc) return;
    winText->SetText(Localization::GetEntry(winText.Get(), "/EndGame/Level" + std::to_string(gc->currentLevel)).Content);
}

void ResultPanel::OnBack() {
    if (!canClick) return;
    canClick = false;
    ToHome();
}

void ResultPanel::Next() {
    Deactive();
    if (auto* gc = GameController::Instance()) gc->NextLevel();
}

void ResultPanel::ToHome() {
    Deactive();
    if (auto* gc = GameController::Instance()) gc->Close();
}

void ResultPanel::SkipEndGame() {
    if (auto* gc = GameController::Instance()) gc->PayEarnedCoin();
}
