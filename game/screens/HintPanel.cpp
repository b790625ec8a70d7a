#include "game/screens/HintPanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/localization/Localization.h"

void HintPanel::Freeze() {
    if (auto* gc = GameController::Instance()) gc->canTap = false;
    zv::Time::SetTimeScale(0);
}

void HintPanel::SetUp(const std::string& message, bool back) {
    if (messageText) messageText->GetObject()->SetActive(true);
    if (hintImg) hintImg->GetObject()->SetActive(false);
    Freeze();
    if (messageText) {
        messageText->SetFont(Localization::CurrentDefaultFont());
        messageText->SetText(message);
    }
    overrideBack = back;
    Show();
}

void HintPanel::SetUp(const zv::Sprite& hintSprite, bool back) {
    if (messageText) messageText->GetObject()->SetActive(false);
    if (hintImg) hintImg->GetObject()->SetActive(true);
    Freeze();
    if (hintImg) {
        hintImg->SetOverrideSprite(hintSprite.path);
        hintImg->SetNativeSize();
    }
    overrideBack = back;
    Show();
}

void HintPanel::Deactive() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    zv::Time::SetTimeScale(1);
    Panel::Deactive();
    // The tap that closed the dialog must not reach the level.
    Invoke("ChangeCanTap", 0.2f);
}

void HintPanel::ChangeCanTap() {
    if (auto* gc = GameController::Instance()) gc->canTap = true;
}
