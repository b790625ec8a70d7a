/*
 * Ties a language name to its entries; Reflect binds both to their stored names, and the accessors
 * return references that last only as long as the asset.
 */
#pragma once
// One language's vocabulary: the data asset "localization/Vocabularies_<code>".
#include "engine/core/Fields.h"
#include "game/localization/VocabularyEntry.h"

#include <string>
#include <vector>

class VocabulariesAsset {
public:
    std::string _language;
    std::vector<VocabularyEntry> _vocabularyEntries;

    const std::string& Language() const { return _language; }
    const std::vector<VocabularyEntry>& VocabularyEntries() const { return _vocabularyEntries; }

    template <class B>
    static void Reflect(B& t) {
        // Both are required, as ID, Language and Content are within each entry.
        t.Field("_language", &VocabulariesAsset::_language)
            .Required()
            .Field("_vocabularyEntries", &VocabulariesAsset::_vocabularyEntries)
            .Required();
    }
};
