#pragma once
// Registers the physics components with the type registry, so scene and template files can
// carry them. Call once at start-up (calling again is harmless).
namespace zv {
void RegisterPhysicsTypes();
}
