/*
 * Hands the picture EndCam's current camera after each frame, or none while there is no EndCam.
 */
#include "game/screens/CloseUpPicture.h"

#include "engine/ui/RawImage.h"
#include "game/gameplay/EndCam.h"

void CloseUpPicture::OnAfterFrame() {
    auto* mine = GetComponent<zv::RawImage>();
    if (!mine) return;
    EndCam* cams = EndCam::instance();
    mine->source = zv::Ref<zv::Camera>(cams ? cams->Shown() : nullptr);
}
