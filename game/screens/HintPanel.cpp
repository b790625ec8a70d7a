/*
 * Fills and opens the hint dialog as text or as a picture: each SetUp shows its own widget, hides
 * the other, blocks taps and stops game time through Freeze, and then shows the panel.
 */
#include "game/screens/HintPanel.h"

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
        // Comes after the override so that the size can follow the new picture.
        hintImg->SetNativeSize();
    }
    overrideBack = back;
    Show();
}
