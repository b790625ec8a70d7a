#pragma once
// Registers the scene's render components (Renderer, Camera, SpriteRenderer, LineRenderer,
// ParticleSystem) with their fields and by-name methods. Safe to call more than once.
namespace zv {

void RegisterRenderTypes();

} // namespace zv
