/*
 * Converts the pointer's screen position to a world point for callers that need no handler
 * instance, since the camera reference is static and looked up again whenever it is empty.
 */
#include "game/gameplay/TouchHandler.h"

#include "engine/core/Input.h"
#include "game/flow/MyDebug.h"

zv::Vec3 TouchHandler::GetMousePosition() {
    if (!cam) cam = zv::Ref<zv::Camera>(zv::Camera::Main());
    if (!cam) {
        MyDebug::LogWarning("TouchHandler: no main camera to place the pointer with");
        return {};
    }
    zv::Vec2 screen = zv::Input::MousePosition();
    zv::Vec3 p = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
    p.z = 0;
    return p;
}
