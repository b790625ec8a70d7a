#pragma once
// Hides its own object when the level starts: a helper point or a guide the designer wants to see
// while laying the level out.
#include "engine/core/Fields.h"

class hideObj : public zv::Component {
public:
    void OnFirstFrame() override { Obj().SetActive(false); }

    template <class B>
    static void Reflect(B&) {}
};
