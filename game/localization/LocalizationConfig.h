#pragma once
// The data asset "localization/LocalizationConfig": the languages (the first is the fallback), every
// label font, and the optional replacement managers.
#include "engine/core/Fields.h"
#include "game/localization/LanguageInfo.h"

#include <string>
#include <vector>

class LocalizationConfig {
public:
    // Where the service finds its assets, under the asset folder.
    static constexpr const char* kAssetPath = "localization/LocalizationConfig";
    static constexpr const char* kVocabularyPrefix = "localization/Vocabularies_";

    std::vector<LanguageInfo> _languageSettings;
    std::vector<std::string> _allFonts;
    std::string _customSpriteManager;
    std::string _customFontManager;
    std::string _customVocabularyManager;
    // Spreadsheet import and identifier constants; kept so authoring files load, unused at run time.
    std::vector<std::string> _localizeExcelFiles;
    std::vector<std::string> _localizeExcelFilePaths;
    std::string _idConstantNameSpace;
    std::string _idConstantClassName;
    std::string _customEditorVocabularyImporter;

    template <class B>
    static void Reflect(B& t) {
        t.Field("_languageSettings", &LocalizationConfig::_languageSettings)
            .Required()
            .Field("_allFonts", &LocalizationConfig::_allFonts)
            .Field("_customSpriteManager", &LocalizationConfig::_customSpriteManager)
            .Field("_customFontManager", &LocalizationConfig::_customFontManager)
            .Field("_customVocabularyManager", &LocalizationConfig::_customVocabularyManager)
            .Field("_localizeExcelFiles", &LocalizationConfig::_localizeExcelFiles)
            .Field("_localizeExcelFilePaths", &LocalizationConfig::_localizeExcelFilePaths)
            .Field("_idConstantNameSpace", &LocalizationConfig::_idConstantNameSpace)
            .Field("_idConstantClassName", &LocalizationConfig::_idConstantClassName)
            .Field("_customEditorVocabularyImporter", &LocalizationConfig::_customEditorVocabularyImporter);
    }
};
