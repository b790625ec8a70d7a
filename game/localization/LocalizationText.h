#pragma once
// A screen label showing a vocabulary text, with optional placeholder values ("{0}") that stay for
// later language switches.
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

    template <class B>
    static void Reflect(B& t) {
        t.template Base<BaseLocalizationUI>();
    }

protected:
    void UpdateUIComponent(const RuntimeVocabularyEntry& entry) override;

protected:
    std::vector<zv::FormatArg> _params;
    zv::Ref<zv::Component> _text; // the label, found on the same object on first use
};
