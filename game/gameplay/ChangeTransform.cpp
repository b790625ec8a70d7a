/*
 * Applies a stored scale, and a stored position unless it is zero, to the object passed in.
 */
#include "game/gameplay/ChangeTransform.h"

#include "game/flow/MyDebug.h"

void ChangeTransform::SetScale(zv::Object* obj) {
    if (!obj) {
        MyDebug::LogWarning("ChangeTransform: SetScale was given no object", GetObject());
        return;
    }
    if (!(position == zv::Vec3{})) obj->SetPosition(position);
    obj->SetLocalScale(scale);
}
