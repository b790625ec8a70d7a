#include "game/screens/HintPanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/localization/Localization.h"

void HintPanel::OnCreated() {
    instance_ = zv::Ref<HintPanel>(this);
    // Registered while the game scene starts; shown only when a hint is taken.
    GetObject()->SetActive(false);
}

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

void HintPanel::Show() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpOpen, 0.5f);
    GetObject()->SetActive(true);
}

void HintPanel::Deactive() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    zv::Time::SetTimeScale(1);
    GetObject()->SetActive(false);
    // The tap that closed the dialog must not reach the level.
    Invoke("ChangeCanTap", 0.2f);
}

void HintPanel::ChangeCanTap() {
    if (auto* gc = GameController::Instance()) gc->canTap = true;
}
