#include "game/localization/LocalizationText.h"

#include "engine/ui/Label.h"

void LocalizationText::Set(const std::string& id, std::vector<zv::FormatArg> objs) {
    _params = std::move(objs);
    Set(id);
}

void LocalizationText::UpdateUIComponent(const RuntimeVocabularyEntry& entry) {
    // A UI label on the same object first; any other text target after it.
    zv::Label* label = dynamic_cast<zv::Label*>(_text.Get());
    if (!label && !_text) {
        label = GetComponent<zv::Label>();
        if (label) _text = zv::Ref<zv::Component>(label);
    }
    if (label) {
        if (fitToBox) label->bestFit = true;
        return ApplyText(*label, entry, _params);
    }
    if (auto* target = FindTarget<ILocalizedTextTarget>(_text, "label")) ApplyText(*target, entry, _params);
}
