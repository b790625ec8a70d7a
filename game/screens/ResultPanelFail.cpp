#include "game/screens/ResultPanelFail.h"

#include "game/flow/GameController.h"
#include "game/progress/HeartManager.h"
#include "game/screens/HeartPanel.h"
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
    if (!HeartManager::CanPlay()) {
        canClick = true;
        if (auto* hearts = HeartPanel::Instance()) hearts->SetUp();
        return;
    }
    Deactive();
    if (auto* gc = GameController::Instance()) gc->RetryFail();
}

void ResultPanelFail::ToHome() {
    Deactive();
    if (auto* gc = GameController::Instance()) gc->Close();
}

void ResultPanelFail::UpdateButton() {
    if (!HeartManager::CanPlay()) {
        canClick = true;
        if (auto* hearts = HeartPanel::Instance()) hearts->SetUp();
        return;
    }
    Deactive();
    if (auto* gc = GameController::Instance()) gc->Retry();
}
