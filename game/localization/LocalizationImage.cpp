/*
 * Resolves an entry's content to a sprite and shows its path on the object's image, remembering
 * that image in _image for later updates.
 */
#include "game/localization/LocalizationImage.h"

#include "engine/ui/Image.h"
#include "game/localization/Localization.h"

void LocalizationImage::UpdateUIComponent(const RuntimeVocabularyEntry& entry) {
    ILocalizationSpriteManager* sprites = Localization::SpriteManager();
    if (!sprites) return;
    LocalizationSpritePtr sprite = sprites->GetSprite(entry.Content);
    // A sprite that is not found gives an empty path, which clears the picture instead of leaving
    // the previous language's one.
    std::string path = sprite ? sprite->path : std::string();
    // A UI image on the same object first; any other image target after it.
    zv::Image* image = dynamic_cast<zv::Image*>(_image.Get());
    if (!image && !_image) {
        image = GetComponent<zv::Image>();
        if (image) _image = zv::Ref<zv::Component>(image);
    }
    if (image) return image->SetSprite(path);
    if (auto* target = FindTarget<ILocalizedImageTarget>(_image, "image")) target->SetSprite(path);
}
