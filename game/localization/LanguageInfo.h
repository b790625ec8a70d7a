#pragma once
// One language of the configuration. Fonts are renderer font names; empty means none.
#include "engine/core/Fields.h"

#include <string>

struct LanguageInfo {
    std::string Language;        // code ("en", "jp")
    std::string DisplayName;     // unused at run time; the language dialog has its own names
    std::string DefaultFont;     // a label font; may be empty
    std::string DefaultFontName; // looked up among the configuration's fonts when DefaultFont is empty

    template <class B>
    static void Reflect(B& t) {
        t.Field("Language", &LanguageInfo::Language)
            .Required()
            .Field("DisplayName", &LanguageInfo::DisplayName)
            .Field("DefaultFont", &LanguageInfo::DefaultFont)
            .Field("DefaultFontName", &LanguageInfo::DefaultFontName);
    }
};
