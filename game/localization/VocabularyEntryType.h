#pragma once
// What a vocabulary entry holds: a translated text, or the asset path of a picture.
#include "engine/core/Fields.h"

#include <array>

enum class VocabularyEntryType { Text = 0, Image = 1 };

template <>
struct zv::EnumNames<VocabularyEntryType> {
    static std::array<const char*, 2> Names() { return {"Text", "Image"}; }
};
