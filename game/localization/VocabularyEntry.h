#pragma once
// One entry of a vocabulary asset, as stored in the file.
#include "engine/core/Fields.h"
#include "game/localization/VocabularyEntryType.h"

#include <string>

struct VocabularyEntry {
    std::string ID;                                 // without the outer "/" ("Common/LevelText")
    VocabularyEntryType Type = VocabularyEntryType::Text;
    std::string Remark;                             // for translators; unused at run time
    std::string Language;
    std::string FontName;                           // empty: the language's default font
    std::string Content;                            // text ("|" is a line break) or a sprite path

    template <class B>
    static void Reflect(B& t) {
        // An entry without its identifier, language or content would be lost without a word.
        t.Field("ID", &VocabularyEntry::ID)
            .Required()
            .Field("Type", &VocabularyEntry::Type)
            .Field("Remark", &VocabularyEntry::Remark)
            .Field("Language", &VocabularyEntry::Language)
            .Required()
            .Field("FontName", &VocabularyEntry::FontName)
            .Field("Content", &VocabularyEntry::Content)
            .Required();
    }
};
