/*
 * Copies live particles into the draw list as quads, one system after another, appending to what
 * is already there.
 */
#include "app/render/SceneParticles.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"

namespace lotmerge::app::gfx {

void AddParticles(const particles::ParticleSystem& system, DrawList& list) {
    const std::size_t first = list.particles.size();
    // Makes room for every particle, then trims: with 5 quads present and 4 particles, one of them
    // transparent, the list grows to 9 and ends at 8.
    list.particles.resize(first + system.Particles().size());
    // Taken after the resize, which may move the storage.
    ParticleQuad* out = list.particles.data() + first;
    for (const particles::Particle& p : system.Particles()) {
        const glm::vec4 colour = system.ColourOf(p);
        if (colour.a <= 0.0f) continue;
        *out++ = {p.position, system.SizeOf(p), colour};
    }
    list.particles.resize(static_cast<std::size_t>(out - list.particles.data()));
}

void AddSceneParticles(const scene::Scene& scene, DrawList& list) {
    // Enabled() is not tied to one scene, so systems belonging to others are filtered out.
    for (const particles::ParticleSystem* system : particles::ParticleSystem::Enabled())
        if (system->GetScene() == &scene) AddParticles(*system, list);
}

}  // namespace lotmerge::app::gfx
