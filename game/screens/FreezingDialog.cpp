#include "game/screens/FreezingDialog.h"

#include "engine/core/Time.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"

void FreezingDialog::Deactive() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    zv::Time::SetTimeScale(1);
    // Also off the back-key stack, wherever it lies there: a dialog hidden without its close
    // clip must not swallow a later back press.
    Panel::Deactive();
    // The tap that closed the dialog must not reach the level.
    Invoke("ChangeCanTap", 0.2f);
}

void FreezingDialog::ChangeCanTap() {
    if (auto* gc = GameController::Instance()) gc->canTap = true;
}
