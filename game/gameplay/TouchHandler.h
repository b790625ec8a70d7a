#pragma once
// Where the pointer is in the world, through the main camera. The camera is taken before the
// handler's first frame, or on first use when no handler has started (or its camera went away).
#include "engine/core/Fields.h"
#include "engine/render/scene/Camera.h"

class TouchHandler : public zv::Component {
public:
    static inline zv::Ref<zv::Camera> cam;

    void OnFirstFrame() override { cam = zv::Ref<zv::Camera>(zv::Camera::Main()); }
    // z is 0; without a main camera the origin, and a warning.
    static zv::Vec3 GetMousePosition();

    template <class B>
    static void Reflect(B&) {}
};
