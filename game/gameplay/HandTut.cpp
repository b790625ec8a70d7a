/*
 * Registers itself as the shared instance, then stays hidden until SetUp places it.
 */
#include "game/gameplay/HandTut.h"

void HandTut::OnFirstFrame() {
    instance_ = zv::Ref<HandTut>(this);
    Obj().SetActive(false);
}

void HandTut::SetUp(zv::Vec3 pos) {
    Obj().SetLocalPosition(pos);
    Obj().SetActive(true);
}

void HandTut::Hide() { Obj().SetActive(false); }
