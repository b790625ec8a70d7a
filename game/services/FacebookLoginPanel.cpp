/*
 * Lists the requested permissions, shows the panel and reports one answer per showing to
 * FacebookManager::OnConsent. SetUp arms the answer again and Answer uses it up, so a second press
 * does nothing.
 */
#include "game/services/FacebookLoginPanel.h"

#include "game/audio/SoundManager.h"
#include "game/localization/Localization.h"
#include "game/services/FacebookManager.h"

void FacebookLoginPanel::SetUp(const std::vector<std::string>& permissions) {
    if (permissionsText) {
        // The permission names are the network's own words; each gets its localized description.
        std::string text;
        for (const std::string& p : permissions) {
            if (!text.empty()) text += "\n";
            std::string shown = Localization::GetEntry(permissionsText.Get(), "/Screens/Login/" + p, p).Content;
            text += "\u2022 " + shown;
        }
        permissionsText->SetText(text);
    }
    answered_ = false;
    Show();
}

void FacebookLoginPanel::Answer(bool allowed) {
    if (answered_) return;
    // Set before closing and reporting, so a call that comes back into Answer from either returns
    // at once.
    answered_ = true;
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
    Close();
    if (auto* fb = FacebookManager::Instance()) fb->OnConsent(allowed);
}

void FacebookLoginPanel::Allow() { Answer(true); }
void FacebookLoginPanel::Deny() { Answer(false); }
