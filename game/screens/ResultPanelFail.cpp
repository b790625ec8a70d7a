#include "game/screens/ResultPanelFail.h"

#include "game/flow/GameController.h"
#include "game/progress/PrefInfo.h"

void ResultPanelFail::SetUp(int lostLevel) {
    level = lostLevel;
    canClick = true;
    if (auto* gc = GameController::Instance()) gc->canTap = false;
    Show();
}

void ResultPanelFail::OnBack() {
    if (PrefInfo::GetHeart() > 0) Retry();
}

void ResultPanelFail::Retry() {
    Deactive();
    if (auto* gc = GameController::Instance()) gc->RetryFail();
}

void ResultPanelFail::ToHome() {
    Deactive();
    if (auto* gc = GameController::Instance()) gc->Close();
}
