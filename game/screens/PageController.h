#pragma once
// One page of the level list: twelve level buttons in order, showing the levels of one page.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "game/screens/LevelBtn.h"

#include <vector>

class PageController : public zv::Component {
public:
    static constexpr int kPerPage = 12;
    std::vector<zv::Ref<LevelBtn>> listBtns;
    int chap = 1;

    // Page chapter (from 1) holds levels 12 * (chapter - 1) + 1 to 12 * chapter of mode.
    void SetUp(int chapter, GameMode mode);
    // Every button pops in from nothing.
    void Show();

    template <class B>
    static void Reflect(B& t) {
        t.Field("listBtns", &PageController::listBtns).Field("chap", &PageController::chap).Method("Show", &PageController::Show);
    }
};
