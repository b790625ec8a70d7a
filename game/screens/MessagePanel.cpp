#include "game/screens/MessagePanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/localization/Localization.h"

void MessagePanel::OnCreated() {
    instance_ = zv::Ref<MessagePanel>(this);
    // Registered while the game scene starts; shown only when someone has something to say.
    GetObject()->SetActive(false);
}

void MessagePanel::SetUp(const std::string& message, const std::string& title, bool back) {
    if (messageText) {
        messageText->SetFont(Localization::CurrentDefaultFont());
        messageText->SetText(message);
    }
    if (titleText) titleText->SetText(title);
    overrideBack = back;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::popUpOpen, 0.5f);
    GetObject()->SetActive(true);
    if (auto* gc = GameController::Instance()) gc->canTap = false;
}

void MessagePanel::Deactive() {
    GetObject()->SetActive(false);
    if (auto* gc = GameController::Instance()) gc->canTap = true;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}
