#pragma once
// What a lookup hands back. A failed lookup gives all three empty.
#include <string>

struct RuntimeVocabularyEntry {
    std::string ID;
    std::string Content;
    std::string FontName;

    bool operator==(const RuntimeVocabularyEntry&) const = default;
};
