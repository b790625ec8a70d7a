#pragma once
// Shows what an off-screen camera sees on a UI raw image, and runs the camera only while the
// picture is on screen (the home character, the skin shop's preview).
#include "engine/core/Fields.h"
#include "engine/core/World.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/RawImage.h"

class CameraPicture : public zv::Component {
public:
    zv::Ref<zv::Camera> cam;
    zv::Ref<zv::RawImage> picture;

    void OnEnabled() override {
        if (cam) cam->SetEnabled(true);
    }
    void OnDisabled() override {
        if (cam) cam->SetEnabled(false);
    }
    void OnAfterFrame() override {
        if (cam && picture) picture->texture = cam->TargetTexture();
    }

    template <class B>
    static void Reflect(B& t) {
        t.Field("cam", &CameraPicture::cam).Field("picture", &CameraPicture::picture);
    }
};
