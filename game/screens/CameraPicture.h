#pragma once
// Runs an off-screen camera only while its picture (a raw image showing the camera) is on screen:
// the skin shop's preview.
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/scene/Camera.h"

class CameraPicture : public zv::Component {
public:
    zv::Ref<zv::Camera> cam;

    void OnEnabled() override {
        if (cam) cam->SetEnabled(true);
    }
    void OnDisabled() override {
        if (cam) cam->SetEnabled(false);
    }

    template <class B>
    static void Reflect(B& t) {
        t.Field("cam", &CameraPicture::cam);
    }
};
