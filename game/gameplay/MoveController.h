#pragma once
// One switch that stops several moving props at once, for good (wired to a level event).
#include "engine/core/Fields.h"
#include "game/gameplay/MoveObject.h"

#include <vector>

class MoveController : public zv::Component {
public:
    std::vector<zv::Ref<MoveObject>> move;

    void StopMove() {
        for (auto& m : move)
            if (m) m->speed = 0;
    }

    template <class B>
    static void Reflect(B& t) {
        t.Field("move", &MoveController::move).Method("StopMove", &MoveController::StopMove);
    }
};
