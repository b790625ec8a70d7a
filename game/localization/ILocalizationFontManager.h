#pragma once
// Where the service gets label fonts from. A font is a renderer font name; empty means none.
#include <string>

class ILocalizationFontManager {
public:
    virtual ~ILocalizationFontManager() = default;
    virtual void Init() = 0;
    virtual std::string GetFont(const std::string& fontName) = 0;
    virtual std::string GetLanguageDefaultFont(const std::string& language) = 0;
};
