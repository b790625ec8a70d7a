#pragma once
// Where the service gets each language's entries from.
#include "game/localization/RuntimeVocabularyEntry.h"

#include <string>
#include <unordered_map>

// Identifier (without the outer "/") -> entry.
using RuntimeVocabulary = std::unordered_map<std::string, RuntimeVocabularyEntry>;

class ILocalizationVocabularyManager {
public:
    virtual ~ILocalizationVocabularyManager() = default;
    virtual void Init() = 0;
    // The language's entries, or nullptr when it has none. The map stays valid while the manager lives.
    virtual const RuntimeVocabulary* GetByLanguage(const std::string& language) = 0;
};
