/*
 * Fetches a vocabulary entry by identifier and hands it to the derived class to display. Start-up
 * and language switches both go through Set, so the text is always applied the same way.
 */
#include "game/localization/BaseLocalizationUI.h"

#include "game/flow/MyDebug.h"
#include "game/localization/Localization.h"

void BaseLocalizationUI::Set(const std::string& id) {
    _id = id;
    _areadyHasValue = true;
    UpdateUIComponent(Localization::GetEntry(nullptr, id, ""));
}

void BaseLocalizationUI::OnSwitchLanguage() {
    // A component that was never given an entry ignores the switch.
    if (_areadyHasValue) Set(_id);
}

void BaseLocalizationUI::OnFirstFrame() {
    if (!_setAtRuntime && !_areadyHasValue) Set(_id);
    // The delegate captures `this`, so OnDestroyed has to remove it; 0 means not registered.
    if (listener_ == 0) listener_ = Localization::AddOnSwitchLanguageDelegate([this] { OnSwitchLanguage(); });
}

void BaseLocalizationUI::OnDestroyed() {
    Localization::RemoveOnSwitchLanguageDelegate(listener_);
    listener_ = 0;
}

std::string BaseLocalizationUI::FontFor(const RuntimeVocabularyEntry& entry) {
    return entry.FontName.empty() ? Localization::CurrentDefaultFont() : Localization::GetFont(entry.FontName);
}

void BaseLocalizationUI::ReportMissing(const char* what) const {
    MyDebug::LogError(TypeName() + " [" + _id + "] has no " + what + " on its object", GetObject());
}
