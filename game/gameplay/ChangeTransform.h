#pragma once
// Sets another object's position and scale when a level event asks (SetScale). A zero position
// leaves the object where it is.
#include "engine/core/Fields.h"

class ChangeTransform : public zv::Component {
public:
    zv::Vec3 position{}; // world position; zero: not moved
    zv::Vec3 scale{1, 1, 1};

    void SetScale(zv::Object* obj);

    template <class B>
    static void Reflect(B& t) {
        t.Field("position", &ChangeTransform::position)
            .Field("scale", &ChangeTransform::scale)
            .Method("SetScale", &ChangeTransform::SetScale);
    }
};
