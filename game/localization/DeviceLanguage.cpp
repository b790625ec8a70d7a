/*
 * Turns the device's locale into the game's own language codes. Get takes the locale from the
 * replaceable query, or from SDL when none is set, and cuts it to a bare language; StartUpCode and
 * DialogCode then look that up in one table and differ only in the column they read.
 */
#include "game/localization/DeviceLanguage.h"

#include "engine/core/Text.h"

#include <SDL.h>


namespace {

DeviceLanguage::Query& CurrentQuery() {
    // Built on the first call, so SetQuery also works during static initialization.
    static DeviceLanguage::Query query;
    return query;
}

struct Mapping {
    const char* device; // ISO 639
    const char* startUp;
    const char* dialog;
};

// The first launch maps fewer languages than the dialog does; Chinese devices get "cn", which the
// dialog does not offer. Hindi maps to nothing either way.
constexpr Mapping kMappings[] = {
    {"en", "en", "en"},  {"fr", "", "fr"},     {"vi", "vi", "vi"}, {"es", "es", "es"}, {"de", "gm", "gm"},
    {"it", "ita", "ita"}, {"ja", "jp", "jp"},  {"ko", "kr", "kr"}, {"ru", "ru", "ru"}, {"tr", "", "tr"},
    {"ar", "", "ar"},    {"pt", "", "pt"},     {"id", "", "id"},
    {"in", "", "id"}, // older Android spelling of Indonesian
    {"zh", "cn", ""},
};

const Mapping* Find(const std::string& deviceLanguage) {
    std::string lang = DeviceLanguage::Normalize(deviceLanguage);
    for (const Mapping& m : kMappings)
        if (lang == m.device) return &m;
    return nullptr;
}

} // namespace

std::string DeviceLanguage::Get() {
    const Query& q = CurrentQuery();
    return Normalize(q ? q() : FromPreferredLocales());
}

void DeviceLanguage::SetQuery(Query query) { CurrentQuery() = std::move(query); }

std::string DeviceLanguage::FromPreferredLocales() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return "";
    // The string is copied before the SDL list is freed.
    std::string first = locales[0].language ? locales[0].language : "";
    SDL_free(locales);
    return first;
}

std::string DeviceLanguage::Normalize(const std::string& locale) {
    // With no separator, find_first_of gives npos and the whole string is kept.
    std::string lang = locale.substr(0, locale.find_first_of("-_.@"));
    return zv::ToLower(lang);
}

// "fr_CA" finds the "fr" row, whose start-up code is empty, so the result equals that of an
// unlisted language.
std::string DeviceLanguage::StartUpCode(const std::string& deviceLanguage) {
    const Mapping* m = Find(deviceLanguage);
    return m ? m->startUp : "";
}

std::string DeviceLanguage::DialogCode(const std::string& deviceLanguage) {
    const Mapping* m = Find(deviceLanguage);
    return m ? m->dialog : "";
}
