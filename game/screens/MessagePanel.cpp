#include "game/screens/MessagePanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/localization/Localization.h"

void MessagePanel::SetUp(const std::string& message, const std::string& title, bool back) {
    // The message is in the current language's own font; the title keeps the display font.
    if (messageText) {
        messageText->SetFont(Localization::CurrentDefaultFont());
        messageText->SetText(message);
    }
    if (titleText) titleText->SetText(title);
    overrideBack = back;
    Show();
    if (auto* gc = GameController::Instance()) gc->canTap = false;
}

void MessagePanel::Deactive() {
    Panel::Deactive();
    if (auto* gc = GameController::Instance()) gc->canTap = true;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}
