/*
 * Enters the scene's render components in the shared Registry, each under a string equal to its
 * class name; changing a string here changes the name the Registry knows it by.
 */
#include "engine/render/scene/RenderTypes.h"

#include "engine/core/Registry.h"
#include "engine/render/scene/Camera.h"
#include "engine/render/scene/LineRenderer.h"
#include "engine/render/scene/ParticleSystem.h"
#include "engine/render/scene/SpriteRenderer.h"

namespace zv {

void RegisterRenderTypes() {
    Registry& r = Registry::Get();
    r.Add<Renderer>("Renderer"); // first: the others name it as their base
    r.Add<Camera>("Camera");
    r.Add<SpriteRenderer>("SpriteRenderer");
    r.Add<LineRenderer>("LineRenderer");
    r.Add<ParticleSystem>("ParticleSystem");
}

} // namespace zv
