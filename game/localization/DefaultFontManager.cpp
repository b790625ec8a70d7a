/*
 * Builds two lookup tables from the configuration and answers font queries from them. An unknown
 * font or language gives an empty string.
 */
#include "game/localization/DefaultFontManager.h"

#include "engine/core/DataAsset.h"
#include "game/flow/MyDebug.h"

void DefaultFontManager::Init() {
    LocalizationConfig config;
    zv::LoadDataAsset(LocalizationConfig::kAssetPath, config);
    InitFrom(config);
}

void DefaultFontManager::InitFrom(const LocalizationConfig& config) {
    _fontMap.clear();
    _defaultFontMap.clear();
    // This table has to be filled first, because the language loop below resolves names through
    // GetFont.
    for (const std::string& font : config._allFonts)
        if (!font.empty()) _fontMap.emplace(font, font);
    for (const LanguageInfo& info : config._languageSettings) {
        std::string font = info.DefaultFont;
        // DefaultFont wins; DefaultFontName is only looked up when that is empty. A language with
        // neither gets no entry.
        if (font.empty()) font = GetFont(info.DefaultFontName);
        if (font.empty()) continue;
        _defaultFontMap[info.Language] = font;
        // Makes a language's default font findable by name too; emplace leaves an existing entry
        // alone.
        _fontMap.emplace(font, font);
    }
}

std::string DefaultFontManager::GetFont(const std::string& fontName) {
    auto it = _fontMap.find(fontName);
    return it == _fontMap.end() ? std::string() : it->second;
}

std::string DefaultFontManager::GetLanguageDefaultFont(const std::string& language) {
    for (auto& [code, font] : _defaultFontMap) MyDebug::Log("FONT:" + font);
    auto it = _defaultFontMap.find(language);
    return it == _defaultFontMap.end() ? std::string() : it->second;
}
