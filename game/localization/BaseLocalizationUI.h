#pragma once
// A component that shows one vocabulary entry and follows language switches. The identifier is set
// in the scene (_id, applied before the first frame) or by code through Set (then _setAtRuntime
// keeps the start-up fetch from overwriting it).
#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "game/localization/ILocalizedTextTarget.h"
#include "game/localization/RuntimeVocabularyEntry.h"
#include "game/localization/VocabularyEntryType.h"

#include <string>
#include <vector>

class BaseLocalizationUI : public zv::Component {
public:
    bool _setAtRuntime = false;
    std::string _id;

    virtual VocabularyEntryType RelatedEntryType() const = 0;

    // Fetches the entry and applies it; later switches apply it again.
    void Set(const std::string& id);
    void OnSwitchLanguage();
    bool HasValue() const { return _areadyHasValue; }

    void OnFirstFrame() override;
    void OnDestroyed() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("_setAtRuntime", &BaseLocalizationUI::_setAtRuntime)
            .Field("_id", &BaseLocalizationUI::_id)
            .Method("Set", &BaseLocalizationUI::Set)
            .Method("OnSwitchLanguage", &BaseLocalizationUI::OnSwitchLanguage);
    }

protected:
    bool _areadyHasValue = false;

    virtual void UpdateUIComponent(const RuntimeVocabularyEntry& entry) = 0;
    // The entry's own font, else the language's default.
    static std::string FontFor(const RuntimeVocabularyEntry& entry);
    // Font and text of a label (any type with SetFont and SetText); the content is formatted only
    // when there are values for it.
    template <class L>
    static void ApplyText(L& label, const RuntimeVocabularyEntry& entry, const std::vector<zv::FormatArg>& params) {
        label.SetFont(FontFor(entry));
        label.SetText(params.empty() ? entry.Content : zv::FormatList(entry.Content, params));
    }

    // The component on this object that is a T, looked up once and kept while it lives; a missing
    // one is reported with `what` and gives nullptr.
    template <class T>
    T* FindTarget(zv::Ref<zv::Component>& cache, const char* what) {
        if (zv::Component* c = cache.Get()) return dynamic_cast<T*>(c);
        T* found = GetObject() ? GetObject()->GetComponent<T>() : nullptr;
        if (!found) {
            ReportMissing(what);
            return nullptr;
        }
        cache = zv::Ref<zv::Component>(dynamic_cast<zv::Component*>(found));
        return found;
    }

private:
    int listener_ = 0;
    void ReportMissing(const char* what) const;
};
