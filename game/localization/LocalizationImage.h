#pragma once
// A UI image showing a vocabulary picture (an Image entry's content is a sprite path).
#include "game/localization/BaseLocalizationUI.h"
#include "game/localization/ILocalizedImageTarget.h"

class LocalizationImage : public BaseLocalizationUI {
public:
    VocabularyEntryType RelatedEntryType() const override { return VocabularyEntryType::Image; }

    template <class B>
    static void Reflect(B& t) {
        t.template Base<BaseLocalizationUI>();
    }

protected:
    void UpdateUIComponent(const RuntimeVocabularyEntry& entry) override;

private:
    zv::Ref<zv::Component> _image; // found on the same object on first use
};
