#pragma once
// The language the device is set to and the game codes it maps to. The OS is asked through one
// replaceable query, so tests (and platforms without SDL's locale support) can answer it.
#include <functional>
#include <string>

class DeviceLanguage {
public:
    // Lower-case ISO 639 language, "zh" or "fr" (region and script dropped); empty when unknown.
    using Query = std::function<std::string()>;

    static std::string Get();
    // Replaces the OS query; an empty function goes back to it.
    static void SetQuery(Query query);
    // The OS answer: the first of SDL's preferred locales.
    static std::string FromPreferredLocales();
    // "zh-Hans" or "pt_BR" to "zh" / "pt".
    static std::string Normalize(const std::string& locale);

    // The code the first launch stores for a device language; empty when it maps to none.
    static std::string StartUpCode(const std::string& deviceLanguage);
    // The code the language dialog picks for a device language; empty when it maps to none.
    static std::string DialogCode(const std::string& deviceLanguage);
};
