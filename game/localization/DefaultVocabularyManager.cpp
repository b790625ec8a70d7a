#include "game/localization/DefaultVocabularyManager.h"

#include "engine/core/DataAsset.h"
#include "engine/store/Prefs.h"
#include "game/flow/MyDebug.h"
#include "game/localization/DeviceLanguage.h"
#include "game/localization/LocalizationConfig.h"

#include <algorithm>

namespace {

// The two player-record keys this subsystem owns, read straight from the store.
struct LanguagePrefs {
    static std::string Language() { return zv::Prefs::Get().GetString("Language", "en"); }
    static void SetLanguage(const std::string& code) { zv::Prefs::Get().SetString("Language", code); }
    static bool FirstLangDone() { return zv::Prefs::Get().GetInt("FirstLang", 0) != 0; }
    static void SetFirstLangDone() { zv::Prefs::Get().SetInt("FirstLang", 1); }
};

} // namespace

void DefaultVocabularyManager::Init() {
    ChooseFirstLanguage();
    LoadLanguage(LanguagePrefs::Language());
}

void DefaultVocabularyManager::ChooseFirstLanguage() {
    if (LanguagePrefs::FirstLangDone()) return;
    std::string device = DeviceLanguage::Get();
    std::string code = DeviceLanguage::StartUpCode(device);
    // A language we do not map is left unset, so it reads as "en".
    if (!code.empty()) LanguagePrefs::SetLanguage(code);
    LanguagePrefs::SetFirstLangDone();
    MyDebug::Log("First launch: device language [" + device + "] -> [" + (code.empty() ? "en" : code) + "]");
}

void DefaultVocabularyManager::LoadLanguage(const std::string& language) {
    // The code comes from the player record: it names a file, so it must be a plain code ("en",
    // "ita"), never a path.
    bool plain = !language.empty() && language.size() <= 8 &&
                 std::all_of(language.begin(), language.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    if (!plain) {
        MyDebug::LogError("Localization: \"" + language.substr(0, 40) + "\" is not a language code; no vocabulary read");
        return;
    }
    VocabulariesAsset asset;
    if (!zv::LoadDataAsset(LocalizationConfig::kVocabularyPrefix + language, asset)) return;
    LoadEntries(&asset);
}

void DefaultVocabularyManager::LoadEntries(const VocabulariesAsset* asset) {
    if (!asset) return;
    for (const VocabularyEntry& e : asset->VocabularyEntries()) {
        RuntimeVocabulary& map = _languageToEntryMap[e.Language];
        map.emplace(e.ID, RuntimeVocabularyEntry{e.ID, e.Content, e.FontName});
    }
}

const RuntimeVocabulary* DefaultVocabularyManager::GetByLanguage(const std::string& language) {
    auto it = _languageToEntryMap.find(language);
    if (it != _languageToEntryMap.end()) return &it->second;
    LoadLanguage(language);
    it = _languageToEntryMap.find(language);
    return it == _languageToEntryMap.end() ? nullptr : &it->second;
}
