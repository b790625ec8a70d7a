#pragma once
// A label placed in the game world showing a vocabulary text: the same fields and behaviour as
// LocalizationText, on a world-space label.
#include "game/localization/LocalizationText.h"

class LocalizationText2d : public LocalizationText {
public:
    template <class B>
    static void Reflect(B& t) {
        t.template Base<LocalizationText>();
    }

protected:
    void UpdateUIComponent(const RuntimeVocabularyEntry& entry) override;
};
