/*
 * Applies the stored language at start and lets the player change it. PostInit settles the
 * first-run choice, switches the game and gathers the button labels, which UpdateSelected later
 * needs to place the mark. Select stores a new code, switches and marks it again. SetUp blocks
 * taps on the game and Deactive allows them again.
 */
#include "game/screens/LanguagePanel.h"

#include "game/audio/SoundManager.h"
#include "game/flow/GameController.h"
#include "game/flow/MyDebug.h"
#include "game/localization/DeviceLanguage.h"
#include "game/localization/Localization.h"
#include "game/progress/PrefKeys.h"
#include "game/screens/SettingPanel.h"
#include "game/services/FireBaseManager.h"

const std::vector<std::string>& LanguagePanel::Names() {
    static const std::vector<std::string> names = {"English", "French",  "Vietnamese", "Espano", "German",
                                                   "Hindi",   "Italian", "Japanese",   "Korean", "Russian",
                                                   "Turkey",  "Arabic",  "Portugal",   "Indonesian"};
    return names;
}

void LanguagePanel::PostInit() {
    if (!PrefKeys::FirstLang.IsOn()) {
        std::string code = DeviceLanguage::DialogCode(DeviceLanguage::Get());
        if (!code.empty()) PrefKeys::Language.Set(code);
        // Set even when the device gave no code, so the device is asked just once and later starts
        // keep the stored language.
        PrefKeys::FirstLang.Set(1);
    }
    // The first switch of the run: the stored language, "en" when none.
    if (auto* loc = Localization::Instance()) loc->SwitchLanguage(PrefKeys::Language.Get());
    texts.clear();
    dict.clear();
    if (holder) {
        if (holder->ChildCount() != int(SettingPanel::Keys().size()))
            MyDebug::LogError("LanguagePanel: the holder needs one button per language", GetObject());
        for (int i = 0; i < holder->ChildCount(); ++i) {
            auto* label = holder->Child(i)->GetComponentInChildren<zv::Label>(true);
            // A child without a label still adds an empty entry, which keeps texts in step with
            // the holder's children, the names and the images.
            texts.emplace_back(label);
            if (label && i < int(Names().size())) label->SetText(Names()[i]);
            if (i < int(SettingPanel::Keys().size())) dict[SettingPanel::Keys()[i]] = zv::Ref<zv::Label>(label);
        }
    }
    Remember();
}

void LanguagePanel::SetUp(bool isFirst) {
    if (auto* gc = GameController::Instance()) gc->canTap = false;
    first = isFirst;
    UpdateSelected();
    if (!first) FireBaseManager::LogEvent("Panel_LanguageOpen");
    Show();
}

// Clears all the marks, then finds the stored code's label in dict and lights the image at that
// label's index in texts. This relies on images having the same order as the holder's children.
void LanguagePanel::UpdateSelected() {
    for (size_t i = 0; i < texts.size(); ++i) {
        if (texts[i]) texts[i]->color = defC;
        if (i < images.size() && images[i]) images[i]->GetObject()->SetActive(false);
    }
    // A code the dialog does not offer ("cn") marks nothing.
    auto it = dict.find(PrefKeys::Language.Get());
    if (it == dict.end()) return;
    for (size_t i = 0; i < texts.size() && i < images.size(); ++i)
        if (texts[i].Get() == it->second.Get() && images[i]) images[i]->GetObject()->SetActive(true);
}

void LanguagePanel::Select(const std::string& key) {
    // Stored first, because UpdateSelected reads the code back from the record.
    PrefKeys::Language.Set(key);
    if (auto* loc = Localization::Instance()) loc->SwitchLanguage(key);
    UpdateSelected();
    FireBaseManager::LogEvent("Panel_LanguageSwitch_" + key);
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}

void LanguagePanel::Close() {
    Panel::Close();
    if (auto* sound = SoundManager::Instance()) sound->PlaySFX(SFX::clickSFX, 1);
}

void LanguagePanel::Deactive() {
    if (auto* gc = GameController::Instance()) gc->canTap = true;
    Panel::Deactive();
}
