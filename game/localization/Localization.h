#pragma once
// The one localization service: the current language, its vocabulary and default font, and the
// listeners told when the language changes. Place it in the first scene; it survives scene loads.
// Every lookup goes through the static calls, which are safe with no service (they give nothing).
#include "engine/core/Component.h"
#include "game/localization/ILocalizationFontManager.h"
#include "game/localization/ILocalizationSpriteManager.h"
#include "game/localization/ILocalizationVocabularyManager.h"
#include "game/localization/ILocalizedTextTarget.h"
#include "game/localization/LanguageInfo.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class Localization : public zv::Component {
public:
    using Listener = std::function<void()>;
    using FontSetter = std::function<void(const std::string&)>;

    static Localization* Instance() { return _staticInstance.Get(); }
    static ILocalizationSpriteManager* SpriteManager();
    static ILocalizationFontManager* FontManager();
    static std::string CurrentLanguage();
    // Empty until the first switch, and when the language has no font.
    static std::string CurrentDefaultFont();

    // The entry for a path ("/Common/LevelText", "Common/LevelText/" are the same) with "|" turned
    // into line breaks; defaultText when the vocabulary lacks it. Never fails: any failure gives an
    // all-empty entry. A label, when given, first gets the current default font.
    static RuntimeVocabularyEntry GetEntry(ILocalizedTextTarget* text, const std::string& id,
                                           const std::string& defaultText = "");
    // The same for any label type with SetFont(name) (the UI label, the world text).
    template <class L>
        requires requires(L& l, const std::string& f) { l.SetFont(f); }
    static RuntimeVocabularyEntry GetEntry(L* text, const std::string& id, const std::string& defaultText = "") {
        FontSetter setFont;
        if (text) setFont = [text](const std::string& f) { text->SetFont(f); };
        return GetEntryWith(setFont, id, defaultText);
    }
    // The current default font for an empty name; the named font, or the default with an error
    // logged when no font has that name.
    static std::string GetFont(const std::string& fontName);

    // Listeners run after every switch, in the order they were added. The id removes one; ids are
    // never reused, and removing after the service is gone does nothing. 0 means "not added".
    static int AddOnSwitchLanguageDelegate(Listener listener);
    static void RemoveOnSwitchLanguageDelegate(int listenerId);
    static int ListenerCount();

    void SwitchLanguage(const std::string& language);
    const std::vector<LanguageInfo>& LanguageSettings() const { return _languageSettings; }

    void OnCreated() override;
    void OnDestroyed() override;

    template <class B>
    static void Reflect(B& t) {
        t.Method("SwitchLanguage", &Localization::SwitchLanguage);
    }

private:
    static inline zv::Ref<Localization> _staticInstance;
    static inline int nextListenerId_ = 1;

    std::vector<LanguageInfo> _languageSettings;
    ILocalizationSpriteManager* _spriteManager = nullptr;
    ILocalizationFontManager* _fontManager = nullptr;
    ILocalizationVocabularyManager* _vocabularyManager = nullptr;
    // Plain managers are owned here; component managers by the service's object.
    std::unique_ptr<ILocalizationFontManager> ownedFontManager_;
    std::unique_ptr<ILocalizationVocabularyManager> ownedVocabularyManager_;
    std::string _currentLanguage;
    std::string _currentDefaultFont;
    const RuntimeVocabulary* _currentVacabularies = nullptr; // none until the first switch
    std::vector<std::pair<int, Listener>> _onSwitchLanguage;
    // Labels refresh from inside a switch; a lookup then must not start another one.
    bool switching_ = false;

    void Init();
    static RuntimeVocabularyEntry GetEntryWith(const FontSetter& setFont, const std::string& id,
                                               const std::string& defaultText);
    RuntimeVocabularyEntry Lookup(const FontSetter& setFont, const std::string& id, const std::string& defaultText);
    void RaiseSwitchLanguage();
    template <class I>
    I* SetUpManager(const std::string& typeName, const char* kind, const char* interfaceName,
                    const std::function<I*()>& makeDefault);
};
