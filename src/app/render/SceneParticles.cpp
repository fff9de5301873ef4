#include "app/render/SceneParticles.h"

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Scene.h"

namespace lotmerge::app::gfx {

void AddParticles(const particles::ParticleSystem& system, DrawList& list) {
    for (const particles::Particle& p : system.Particles()) {
        const glm::vec4 colour = system.ColourOf(p);
        if (colour.a <= 0.0f) continue;
        list.particles.push_back({p.position, system.SizeOf(p), colour});
    }
}

void AddSceneParticles(const scene::Scene& scene, DrawList& list) {
    for (const auto* system : scene.FindObjectsOfType<particles::ParticleSystem>())
        if (system->IsActiveAndEnabled()) AddParticles(*system, list);
}

}  // namespace lotmerge::app::gfx
