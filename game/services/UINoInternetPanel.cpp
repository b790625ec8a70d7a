#include "game/services/UINoInternetPanel.h"

#include "game/audio/SoundManager.h"

void UINoInternetPanel::OnCreated() { instance_ = zv::Ref<UINoInternetPanel>(this); }

void UINoInternetPanel::OnFirstFrame() {
    // Saved active so it registers at start; then it waits hidden.
    if (!setUpBeforeStart_) Obj().SetActive(false);
}

void UINoInternetPanel::SetUp() {
    setUpBeforeStart_ = true;
    Obj().SetActive(true);
    if (auto* s = SoundManager::Instance()) s->PlaySFX(SFX::popUpOpen, 0.5f);
}

void UINoInternetPanel::Deactive() {
    if (auto* s = SoundManager::Instance()) s->PlaySFX(SFX::clickSFX, 1, 0);
    Obj().SetActive(false);
}
