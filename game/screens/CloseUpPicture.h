#pragma once
// The outcome's close-up inside a result screen: a picture on the screen that shows whatever the
// close-up cameras show (EndCam's own picture), mirrored each frame while the screen is open.
#include "engine/core/Fields.h"
#include "engine/core/World.h"

class CloseUpPicture : public zv::Component {
public:
    void OnAfterFrame() override;
    template <class B>
    static void Reflect(B& t) {
        (void)t;
    }
};
