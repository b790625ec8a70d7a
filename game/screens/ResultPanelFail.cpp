#include "game/screens/ResultPanelFail.h"

#include "game/flow/GameController.h"

void ResultPanelFail::OnCreated() {
    instance_ = zv::Ref<ResultPanelFail>(this);
    // Registered while the game scene starts; shown only when a level is lost.
    GetObject()->SetActive(false);
}

void ResultPanelFail::SetUp(int lostLevel) {
    level = lostLevel;
    if (auto* gc = GameController::Instance()) gc->canTap = false;
    GetObject()->SetActive(true);
}

void ResultPanelFail::Retry() {
    Deactive();
    if (auto* gc = GameController::Instance()) gc->RetryFail();
}

void ResultPanelFail::ToHome() {
    Deactive();
    if (auto* gc = GameController::Instance()) gc->Close();
}
