// The renderer's and the particle layer's scene components under the names templates use.
#include "platform/particles/ParticleSystem.h"
#include "platform/render/Render.h"
#include "platform/scene/ComponentRegistry.h"

LOTMERGE_REGISTER_COMPONENT(lotmerge::render::Renderer, "Renderer");
LOTMERGE_REGISTER_COMPONENT(lotmerge::render::Camera, "Camera");
LOTMERGE_REGISTER_COMPONENT(lotmerge::particles::ParticleSystem, "ParticleSystem");
