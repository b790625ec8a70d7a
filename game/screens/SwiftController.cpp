/*
 * Turns one touch into a page change. OnFrame remembers the world x of a press that lands on this
 * object, and on release hands the distance travelled to Swipe, which calls the level panel.
 */
#include "game/screens/SwiftController.h"

#include "engine/core/Input.h"
#include "engine/render/scene/Camera.h"
#include "engine/ui/UiRaycaster.h"
#include "game/screens/SelectLevelPanel.h"

float SwiftController::WorldX(float screenX) {
    // World units keep the swipe threshold independent of screen resolution. With no main camera,
    // 100 pixels count as one unit.
    if (auto* cam = zv::Camera::Main()) return cam->ScreenToWorldPoint({screenX, 0, 0}).x;
    return screenX / 100.0f;
}

bool SwiftController::PressedHere(float x, float y) const {
    // The area lies under the level buttons: a press on a button counts as a press on the area.
    for (auto& hit : zv::UiRaycaster::RaycastAll({x, y}))
        for (zv::Object* o = hit.object; o; o = o->Parent())
            if (o == GetObject()) return true;
    return false;
}

void SwiftController::OnFrame() {
    if (zv::Input::TouchCount() == 0) return;
    zv::Touch t = zv::Input::GetTouch(0);
    if (t.phase == zv::TouchPhase::Began && PressedHere(t.position.x, t.position.y)) {
        prevPos = WorldX(t.position.x);
        isClick = true;
    } else if ((t.phase == zv::TouchPhase::Ended || t.phase == zv::TouchPhase::Cancelled) && isClick) {
        offsetX = WorldX(t.position.x) - prevPos;
        isClick = false;
        Swipe(offsetX);
    }
}

void SwiftController::Swipe(float offset) {
    auto* panel = SelectLevelPanel::Instance();
    if (!panel) return;
    // A press at 1.0 released at 2.0 gives 1.0 and goes back a page; exactly 0.8 either way does
    // nothing.
    if (offset > kThreshold) panel->Previous();
    else if (offset < -kThreshold) panel->Next();
}
