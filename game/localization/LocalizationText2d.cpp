/*
 * Writes the entry straight to a world-space text target, leaving fitToBox unused.
 */
#include "game/localization/LocalizationText2d.h"

void LocalizationText2d::UpdateUIComponent(const RuntimeVocabularyEntry& entry) {
    if (auto* label = FindTarget<ILocalizedTextTarget>(_text, "world-space label")) ApplyText(*label, entry, _params);
}
