#include "game/localization/LocalizationImage.h"

#include "game/localization/Localization.h"

void LocalizationImage::UpdateUIComponent(const RuntimeVocabularyEntry& entry) {
    auto* image = FindTarget<ILocalizedImageTarget>(_image, "image");
    ILocalizationSpriteManager* sprites = Localization::SpriteManager();
    if (!image || !sprites) return;
    LocalizationSpritePtr sprite = sprites->GetSprite(entry.Content);
    image->SetSprite(sprite ? sprite->path : std::string());
}
