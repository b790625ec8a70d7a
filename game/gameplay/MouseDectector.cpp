/*
 * Turns a pointer press into one 2D physics query and passes the hit on to the object's listener.
 * Frames without a press, without a physics world or without a hit end early.
 */
#include "game/gameplay/MouseDectector.h"

#include "engine/core/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/flow/MyDebug.h"
#include "game/gameplay/TouchHandler.h"
#include "game/gameplay/TouchListener.h"

void MouseDectector::OnFrame() {
    if (!zv::Input::GetMouseButtonDown(0)) return;
    zv::PhysicsWorld* physics = zv::PhysicsWorld::Get();
    if (!physics) return;
    zv::Vec3 p = TouchHandler::GetMousePosition();
    // The cast turns the default mask of -1 into all 32 bits set, so every layer counts.
    zv::Collider2D* hit = physics->ColliderAtPoint(p.xy(), uint32_t(_layerMask));
    if (!hit) return;
    zv::Object& o = hit->Obj();
    MyDebug::Log("Mouse is over " + o.name + ".");
    if (auto* listener = o.GetComponent<TouchListener>()) listener->OnMouseDown();
}
