/*
 * Numbers a page's level buttons by slot and grows them in from zero scale.
 */
#include "game/screens/PageController.h"

#include "engine/ui/Tween.h"

void PageController::SetUp(int chapter, GameMode mode) {
    chap = chapter;
    // Page 3 starts at level 25; an empty slot still uses its number.
    for (size_t i = 0; i < listBtns.size(); ++i)
        if (listBtns[i]) listBtns[i]->SetUp(kPerPage * (chapter - 1) + int(i) + 1, mode);
}

void PageController::Show() {
    for (auto& b : listBtns) {
        if (!b) continue;
        b->GetObject()->SetLocalScale({0, 0, 1});
        zv::Tween::Scale(b->GetObject(), {1, 1, 1}, 0.2f);
    }
}
