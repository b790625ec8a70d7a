/*
 * Registers the localization records and components under string names. Localization::SetUpManager
 * looks up custom managers in this same registry by such names.
 */
#include "game/localization/LocalizationTypes.h"

#include "engine/core/Registry.h"
#include "game/localization/BaseLocalizationUI.h"
#include "game/localization/DefaultSpriteManager.h"
#include "game/localization/LanguageInfo.h"
#include "game/localization/Localization.h"
#include "game/localization/LocalizationConfig.h"
#include "game/localization/LocalizationImage.h"
#include "game/localization/LocalizationText.h"
#include "game/localization/LocalizationText2d.h"
#include "game/localization/VocabulariesAsset.h"
#include "game/localization/VocabularyEntry.h"

void RegisterLocalizationTypes() {
    auto& r = zv::Registry::Get();
    // Records before the records and components that hold them.
    r.AddRecord<VocabularyEntry>("VocabularyEntry");
    r.AddRecord<VocabulariesAsset>("VocabulariesAsset");
    r.AddRecord<LanguageInfo>("LanguageInfo");
    // Comes after LanguageInfo, because its _languageSettings field is a list of those records.
    r.AddRecord<LocalizationConfig>("LocalizationConfig");
    r.Add<Localization>("Localization");
    r.Add<DefaultSpriteManager>("DefaultSpriteManager");
    // The base is added before the types whose Reflect names it, and LocalizationText likewise
    // before LocalizationText2d.
    r.Add<BaseLocalizationUI>("BaseLocalizationUI");
    r.Add<LocalizationText>("LocalizationText");
    r.Add<LocalizationText2d>("LocalizationText2d");
    r.Add<LocalizationImage>("LocalizationImage");
}
