/*
 * Runs the localization service: one instance holds the managers, the current language and the
 * listeners, and the static calls reach it through _staticInstance. OnCreated claims that instance
 * and sets up the managers, but picks no language. The language comes from SwitchLanguage, called
 * from outside or by the first lookup that finds no vocabulary. A switch replaces the vocabulary
 * and default font before it runs the listeners, so lookups made by listeners already see the new
 * language.
 */
#include "game/localization/Localization.h"

#include "engine/core/DataAsset.h"
#include "engine/core/Text.h"
#include "engine/core/World.h"
#include "game/flow/MyDebug.h"
#include "game/localization/DefaultFontManager.h"
#include "game/localization/DefaultSpriteManager.h"
#include "game/localization/DefaultVocabularyManager.h"
#include "game/localization/LocalizationConfig.h"

#include <algorithm>

namespace {

// Trims only the ends and keeps inner slashes: for "/Common/LevelText/" first is 1 and last is 16,
// which leaves "Common/LevelText". An id made of slashes alone becomes empty.
std::string StripSlashes(const std::string& id) {
    size_t first = id.find_first_not_of('/');
    if (first == std::string::npos) return "";
    size_t last = id.find_last_not_of('/');
    return id.substr(first, last - first + 1);
}

} // namespace

ILocalizationSpriteManager* Localization::SpriteManager() {
    Localization* self = Instance();
    return self ? self->_spriteManager : nullptr;
}

ILocalizationFontManager* Localization::FontManager() {
    Localization* self = Instance();
    return self ? self->_fontManager : nullptr;
}

std::string Localization::CurrentLanguage() {
    Localization* self = Instance();
    return self ? self->_currentLanguage : std::string();
}

std::string Localization::CurrentDefaultFont() {
    Localization* self = Instance();
    return self ? self->_currentDefaultFont : std::string();
}

void Localization::OnCreated() {
    // Returning here skips Init, so the duplicate has no managers and the static calls never reach
    // it.
    if (Instance()) {
        MyDebug::LogWarning("A second Localization stays inert; the first one serves", GetObject());
        return;
    }
    // Set before Init, so that static calls made while the managers start already find this
    // instance.
    _staticInstance = zv::Ref<Localization>(this);
    GetWorld().DontDestroyOnLoad(GetObject());
    Init();
}

void Localization::OnDestroyed() {
    // Only the serving instance clears the reference; destroying an inert duplicate must leave the
    // first one in place.
    if (_staticInstance.Get() == this) _staticInstance.Reset();
    _onSwitchLanguage.clear();
}

void Localization::Init() {
    LocalizationConfig config;
    zv::LoadDataAsset(LocalizationConfig::kAssetPath, config);
    _languageSettings = config._languageSettings;
    // Each default factory returns a raw pointer. The font and vocabulary defaults stay owned by
    // the unique_ptr members, while the default sprite manager is a component of this object.
    _fontManager = SetUpManager<ILocalizationFontManager>(
        config._customFontManager, "font manager", "ILocalizationFontManager",
        [this]() -> ILocalizationFontManager* {
            return (ownedFontManager_ = std::make_unique<DefaultFontManager>()).get();
        });
    _vocabularyManager = SetUpManager<ILocalizationVocabularyManager>(
        config._customVocabularyManager, "vocabulary manager", "ILocalizationVocabularyManager",
        [this]() -> ILocalizationVocabularyManager* {
            return (ownedVocabularyManager_ = std::make_unique<DefaultVocabularyManager>()).get();
        });
    _spriteManager = SetUpManager<ILocalizationSpriteManager>(
        config._customSpriteManager, "sprite manager", "ILocalizationSpriteManager",
        [this]() -> ILocalizationSpriteManager* { return GetObject()->AddComponent<DefaultSpriteManager>(); });
}

// Custom managers are registered component types that also implement the manager interface; they
// are added to the service's object. Anything else falls back to the default with an error.
template <class I>
I* Localization::SetUpManager(const std::string& typeName, const char* kind, const char* interfaceName,
                              const std::function<I*()>& makeDefault) {
    // Stays null for an empty name, an unregistered type, a type that is not a creatable
    // component, or a component without the interface. Each of these ends in makeDefault below.
    I* manager = nullptr;
    if (!typeName.empty()) {
        const zv::TypeInfo* info = zv::Registry::Get().Find(typeName);
        if (!info) {
            MyDebug::LogError(zv::Format("Can not find custom {0} [{1}]", kind, typeName));
        } else if (!info->isComponent || !info->create) {
            MyDebug::LogError(zv::Format("Custom {0} [{1}] is not a component implementing {2}, use default", kind,
                                         typeName, interfaceName));
        } else {
            zv::Component* c = GetObject()->AddComponent(typeName);
            // The interfaces do not derive from zv::Component, so only a dynamic_cast can get from
            // one to the other; it also turns a null component into null.
            manager = dynamic_cast<I*>(c);
            if (!manager) {
                MyDebug::LogError(zv::Format("Custom {0} [{1}] does not implement {2}, use default", kind, typeName,
                                             interfaceName));
                // Removes the unsuitable component, which would otherwise stay on the service's
                // object beside the default manager.
                if (c) GetWorld().Destroy(c);
            }
        }
    }
    if (!manager) manager = makeDefault();
    manager->Init();
    return manager;
}

void Localization::SwitchLanguage(const std::string& language) {
    MyDebug::Log("SWICH " + language);
    _currentLanguage = language;
    // Null when the language has no entries. Listeners then get their default texts, and the next
    // lookup outside a switch moves to the first configured language.
    _currentVacabularies = _vocabularyManager ? _vocabularyManager->GetByLanguage(language) : nullptr;
    if (!_currentVacabularies) MyDebug::LogError(zv::Format("Can not find language [{0}]", language));
    _currentDefaultFont = _fontManager ? _fontManager->GetLanguageDefaultFont(language) : std::string();
    if (_currentDefaultFont.empty())
        MyDebug::LogWarning(zv::Format("Can not find font for language [{0}], use arial", language));
    // A listener may itself call SwitchLanguage. Only the outermost call clears the flag, because
    // the outer listener loop is still running when the inner call returns.
    bool outer = !switching_;
    switching_ = true;
    RaiseSwitchLanguage();
    if (outer) switching_ = false;
}

void Localization::RaiseSwitchLanguage() {
    // A listener may add or remove listeners: call the ones present now, skipping any removed meanwhile.
    std::vector<int> ids;
    // Ids are collected instead of iterators, which an added or removed listener could invalidate.
    // A listener added during this loop waits for the next switch.
    for (auto& [id, fn] : _onSwitchLanguage) ids.push_back(id);
    for (int id : ids) {
        auto it = std::find_if(_onSwitchLanguage.begin(), _onSwitchLanguage.end(),
                               [id](auto& l) { return l.first == id; });
        if (it == _onSwitchLanguage.end() || !it->second) continue;
        Listener fn = it->second; // the call may erase its own slot
        try {
            fn();
        } catch (const std::exception& e) {
            // Logged and passed over, so one failing listener does not keep the later ones from
            // running.
            MyDebug::LogError(std::string("A language switch listener failed: ") + e.what());
        }
    }
}

int Localization::AddOnSwitchLanguageDelegate(Listener listener) {
    Localization* self = Instance();
    if (!self || !listener) return 0;
    // The counter is static and outlives the service, so an id from a destroyed service cannot
    // remove a listener of a later one.
    int id = nextListenerId_++;
    self->_onSwitchLanguage.emplace_back(id, std::move(listener));
    return id;
}

void Localization::RemoveOnSwitchLanguageDelegate(int listenerId) {
    Localization* self = Instance();
    if (!self || listenerId == 0) return; // shutting down: nothing left to remove from
    auto& list = self->_onSwitchLanguage;
    // remove_if keeps the remaining listeners in their order; an unknown id removes nothing.
    list.erase(std::remove_if(list.begin(), list.end(), [listenerId](auto& l) { return l.first == listenerId; }),
               list.end());
}

int Localization::ListenerCount() {
    Localization* self = Instance();
    return self ? int(self->_onSwitchLanguage.size()) : 0;
}

RuntimeVocabularyEntry Localization::GetEntry(ILocalizedTextTarget* text, const std::string& id,
                                              const std::string& defaultText) {
    // Left empty when there is no label, which Lookup takes as "set no font".
    FontSetter setFont;
    if (text) setFont = [text](const std::string& f) { text->SetFont(f); };
    return GetEntryWith(setFont, id, defaultText);
}

RuntimeVocabularyEntry Localization::GetEntryWith(const FontSetter& setFont, const std::string& id,
                                                  const std::string& defaultText) {
    Localization* self = Instance();
    if (!self) return {};
    try {
        return self->Lookup(setFont, id, defaultText);
    } catch (const std::exception& e) {
        MyDebug::LogError("GetEntry [" + id + "] failed: " + e.what());
        return {};
    }
}

RuntimeVocabularyEntry Localization::Lookup(const FontSetter& setFont, const std::string& id,
                                            const std::string& defaultText) {
    // The first lookup starts the language by itself. During a switch this is skipped even with a
    // null vocabulary, since switching again from a listener would recurse; the lookup then ends
    // in defaultText.
    if (!_currentVacabularies && !switching_) {
        if (_languageSettings.empty()) {
            MyDebug::LogError("Language settings are empty!");
            return {};
        }
        SwitchLanguage(_languageSettings.front().Language);
    }
    // Done before the search, so a label gets the current font even when its entry is missing.
    if (setFont) setFont(_currentDefaultFont);
    if (_currentVacabularies) {
        auto it = _currentVacabularies->find(StripSlashes(id));
        if (it != _currentVacabularies->end()) {
            // A copy, so the shared vocabulary keeps its "|" marks: "One|Two" is returned as two
            // lines.
            RuntimeVocabularyEntry entry = it->second;
            entry.Content = zv::Replace(entry.Content, "|", "\n");
            return entry;
        }
    }
    // The empty ID tells a caller that the text is the default and not a found entry.
    return RuntimeVocabularyEntry{"", defaultText, ""};
}

std::string Localization::GetFont(const std::string& fontName) {
    std::string fallback = CurrentDefaultFont();
    if (fontName.empty()) return fallback;
    ILocalizationFontManager* fonts = FontManager();
    // A missing font manager is handled like an unknown font name: error logged, fallback
    // returned.
    std::string font = fonts ? fonts->GetFont(fontName) : std::string();
    if (font.empty()) {
        MyDebug::LogError(zv::Format("Can not find font named [{0}], use default [{1}]", fontName, fallback));
        return fallback;
    }
    return font;
}
