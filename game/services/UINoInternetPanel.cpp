/*
 * Plays the click if a SoundManager exists, then closes through Panel.
 */
#include "game/services/UINoInternetPanel.h"

#include "game/audio/SoundManager.h"

void UINoInternetPanel::Deactive() {
    if (auto* s = SoundManager::Instance()) s->PlaySFX(SFX::clickSFX, 1, 0);
    Panel::Deactive();
}
