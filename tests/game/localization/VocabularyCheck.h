#pragma once
// The content check of the localization assets: every vocabulary has the English identifiers, and
// the font each text is drawn with (through the renderer's registry and its fallbacks) has a glyph
// for every character of it. Returns one line per problem.
#include <string>
#include <vector>

namespace loctest {

struct VocabularyCheckResult {
    std::vector<std::string> problems;
    std::vector<std::string> languages; // every vocabulary checked
    int characters = 0;                 // characters looked up in fonts
};

// folder holds LocalizationConfig.json and Vocabularies_<code>.json; fontsJson is the renderer's list.
VocabularyCheckResult CheckVocabularies(const std::string& folder, const std::string& fontsJson);

} // namespace loctest
