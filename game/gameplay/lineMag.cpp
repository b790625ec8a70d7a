/*
 * Fits the sprite's length to the gap between two objects.
 */
#include "game/gameplay/lineMag.h"

#include "game/flow/MyDebug.h"

void lineMag::OnFrame() {
    if (!line || !obj1 || !obj2) {
        // Warns once instead of every frame.
        if (!warned_) MyDebug::LogWarning("lineMag: line, obj1 and obj2 must all be set", GetObject());
        warned_ = true;
        return;
    }
    // Objects 5 apart with an offset of 1 give a length of 4.
    float length = zv::Vec3::Distance(obj1->Position(), obj2->Position()) - offset;
    line->size = {line->size.x, length};
}
