#include "game/gameplay/moveWater.h"

#include "engine/core/Time.h"
#include "game/flow/MyDebug.h"

void moveWater::OnFirstFrame() {
    if (!obj1 || !obj2) {
        MyDebug::LogError("moveWater: obj1 and obj2 must both be set", GetObject());
        return;
    }
    pos1 = obj1->Position();
    pos2 = obj2->Position();
    // Tiles in one place would swap every step without moving; a speed of 0 or less never arrives.
    if (zv::Vec3::Approx(pos1, pos2)) {
        MyDebug::LogWarning("moveWater: the two tiles start in the same place; nothing scrolls", GetObject());
        return;
    }
    if (!(speed > 0)) MyDebug::LogWarning("moveWater: the speed is not above 0; the tiles stay still", GetObject());
    StartSequence(Scroll());
}

zv::Seq moveWater::Scroll() {
    for (;;) {
        if (!obj1 || !obj2) co_return;
        co_await Phase(obj1, obj2); // A: obj2 runs to pos1, obj1 ahead of it
        if (!obj1 || !obj2) co_return;
        co_await Phase(obj2, obj1); // B: the roles swapped
    }
}

zv::Seq moveWater::Phase(zv::Ref<zv::Object> carried, zv::Ref<zv::Object> mover) {
    zv::Vec3 offset = carried->Position() - mover->Position();
    while (!zv::Vec3::Approx(mover->Position(), pos1)) {
        mover->SetPosition(zv::Vec3::MoveTowards(mover->Position(), pos1, zv::Time::FixedDeltaTime() * speed));
        carried->SetPosition(mover->Position() + offset);
        co_await zv::NextPhysicsStep();
        if (!carried || !mover) {
            MyDebug::LogWarning("moveWater: a tile is gone; the scroll stops", GetObject());
            co_return;
        }
    }
    carried->SetPosition(pos2);
}
