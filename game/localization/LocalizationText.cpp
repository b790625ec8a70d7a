#include "game/localization/LocalizationText.h"

void LocalizationText::Set(const std::string& id, std::vector<zv::FormatArg> objs) {
    _params = std::move(objs);
    Set(id);
}

void LocalizationText::UpdateUIComponent(const RuntimeVocabularyEntry& entry) {
    if (auto* label = FindTarget<ILocalizedTextTarget>(_text, "label")) ApplyText(*label, entry, _params);
}
