/*
 * Fills the type registry with the body and collider components under the names they are looked up
 * by.
 */
#include "engine/physics/RegisterPhysicsTypes.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace zv {

// A new component type needs its own line here, placed after the line of the base class it names.
void RegisterPhysicsTypes() {
    Registry& r = Registry::Get();
    r.Add<Rigidbody2D>("Rigidbody2D");
    r.Add<Collider2D>("Collider2D"); // the base first: the others name it as theirs
    r.Add<BoxCollider2D>("BoxCollider2D");
    r.Add<CircleCollider2D>("CircleCollider2D");
    r.Add<PolygonCollider2D>("PolygonCollider2D");
    r.Add<CapsuleCollider2D>("CapsuleCollider2D");
    r.Add<EdgeCollider2D>("EdgeCollider2D");
}

} // namespace zv
