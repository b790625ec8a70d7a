#pragma once
// Vocabularies read from the "Vocabularies_<code>" assets, each loaded once and kept for the run.
// Init also makes the first-launch language choice from the device language.
#include "game/localization/ILocalizationVocabularyManager.h"
#include "game/localization/VocabulariesAsset.h"

#include <string>
#include <unordered_map>

class DefaultVocabularyManager : public ILocalizationVocabularyManager {
public:
    void Init() override;
    const RuntimeVocabulary* GetByLanguage(const std::string& language) override;

    // Adds every entry under its own language; nothing for a missing asset.
    void LoadEntries(const VocabulariesAsset* asset);

private:
    // Language code -> its entries.
    std::unordered_map<std::string, RuntimeVocabulary> _languageToEntryMap;

    void LoadLanguage(const std::string& language);
    static void ChooseFirstLanguage();
};
