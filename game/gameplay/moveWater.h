#pragma once
// Two tiles scrolling endlessly from pos2 towards pos1 (water, clouds, a conveyor): the one in
// front is carried at a fixed offset, and whichever reaches pos1 goes to the back at pos2. Lay the
// tiles edge to edge, obj1 ahead of obj2 in the direction of travel.
#include "engine/core/Fields.h"

class moveWater : public zv::Component {
public:
    float speed = 0; // units per second
    zv::Ref<zv::Object> obj1, obj2;
    zv::Vec3 pos1{}, pos2{}; // the tiles' starting positions, taken before the first frame

    void OnFirstFrame() override;

    template <class B>
    static void Reflect(B& t) {
        t.Field("speed", &moveWater::speed)
            .Field("obj1", &moveWater::obj1)
            .Field("obj2", &moveWater::obj2)
            .Field("pos1", &moveWater::pos1)
            .Field("pos2", &moveWater::pos2);
    }

private:
    // One phase: `mover` travels to pos1 carrying `carried` ahead, then `carried` goes back to pos2.
    zv::Seq Phase(zv::Ref<zv::Object> carried, zv::Ref<zv::Object> mover);
    zv::Seq Scroll();
};
