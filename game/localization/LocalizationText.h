#pragma once
// A screen label showing a vocabulary text, with optional placeholder values ("{0}") that stay for
// later language switches. A translation may be longer than the text the box was made for, so the
// label is drawn in best fit (it shrinks to its box) unless fitToBox is turned off.
#include "engine/core/Text.h"
#include "game/localization/BaseLocalizationUI.h"
#include "game/localization/ILocalizedTextTarget.h"

#include <vector>

class LocalizationText : public BaseLocalizationUI {
public:
    using BaseLocalizationUI::Set;
    void Set(const std::string& id, std::vector<zv::FormatArg> objs);
    template <class... A>
        requires(sizeof...(A) > 0)
    void Set(const std::string& id, const A&... objs) {
        Set(id, std::vector<zv::FormatArg>{zv::ToFormatArg(objs)...});
    }

    VocabularyEntryType RelatedEntryType() const override { return VocabularyEntryType::Text; }
    const std::vector<zv::FormatArg>& Params() const { return _params; }

    bool fitToBox = true;

    template <class B>
    static void Reflect(B& t) {
        t.template Base<BaseLocalizationUI>().Field("fitToBox", &LocalizationText::fitToBox);
    }

protected:
    void UpdateUIComponent(const RuntimeVocabularyEntry& entry) override;

protected:
    std::vector<zv::FormatArg> _params;
    zv::Ref<zv::Component> _text; // the label, found on the same object on first use
};
