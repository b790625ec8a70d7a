#pragma once
// Fonts by name from the configuration, and each language's default font.
#include "game/localization/ILocalizationFontManager.h"
#include "game/localization/LocalizationConfig.h"

#include <map>
#include <string>

class DefaultFontManager : public ILocalizationFontManager {
public:
    // Reads "LocalizationConfig".
    void Init() override;
    // Init from a configuration already read.
    void InitFrom(const LocalizationConfig& config);
    std::string GetFont(const std::string& fontName) override;
    std::string GetLanguageDefaultFont(const std::string& language) override;

private:
    std::map<std::string, std::string> _fontMap;        // font name -> font
    std::map<std::string, std::string> _defaultFontMap; // language code -> font
};
