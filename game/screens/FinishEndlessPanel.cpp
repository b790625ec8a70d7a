/*
 * Shows the given message; on closing, home is set up and made active before this panel itself
 * starts to close.
 */
#include "game/screens/FinishEndlessPanel.h"

#include "game/audio/SoundManager.h"
#include "game/screens/Home.h"

void FinishEndlessPanel::SetUp(const std::string& text) {
    if (messageText) messageText->SetText(text);
    Show();
}

void FinishEndlessPanel::Close() {
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    if (auto* home = Home::Instance()) {
        home->SetUp();
        home->Active();
    }
    Panel::Close();
}
