#pragma once
// Turns the scene's particle systems into the draw list's particle quads: every live particle
// of every enabled system on an active object, in the order the systems were enabled, with its
// size and colour at its age. Fully transparent particles are left out.

#include "app/render/DrawList.h"

namespace lotmerge::scene {
class Scene;
}
namespace lotmerge::particles {
class ParticleSystem;
}

namespace lotmerge::app::gfx {

// Appends one system's particles to `list.particles`.
void AddParticles(const particles::ParticleSystem& system, DrawList& list);
// Appends the scene's particles to `list.particles`.
void AddSceneParticles(const scene::Scene& scene, DrawList& list);

}  // namespace lotmerge::app::gfx
