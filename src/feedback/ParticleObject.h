#pragma once
// A pooled particle effect: one or more particle systems under one object, taken from the auto
// pooler for each request and reclaimed once every system has died. The systems' emission
// switches as authored are remembered and restored on every commission.
//
// Authored fields (all optional): "systems": [paths] (default: every particle system in the
// object's hierarchy, in hierarchy order), "overrideCollisionMask": layer bits,
// "initialScale": [1, 1, 1].

#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/particles/ParticleSystem.h"
#include "platform/scene/Ref.h"
#include "support/pooling/IGenericPoolElement.h"

namespace lotmerge::FX {

class ParticleObject : public Pooling::PoolElement {
public:
    // A system authored with at least this duration (seconds) counts as endless.
    static constexpr float ConsiderInf = 10000.0f;
    // Seconds left to the live particles of endless systems when the effect retires softly.
    static constexpr float InfDecommissionLifeTime = 0.5f;

    void SetPositionRotation(glm::vec3 position, glm::quat rotation);
    void Emit(const scene::Transform& reference, bool overrideRotation, int particleCount);
    // Every system emits particleCount particles at the world position (with the Euler
    // rotation when overrideRotation); the object itself goes to the origin first.
    void Emit(glm::vec3 position, glm::vec3 rotation, bool overrideRotation, int particleCount);
    // The same, placed by each system's emission shape set to the position and rotation.
    void ShapeEmit(glm::vec3 position, glm::vec3 rotation, bool overrideRotation,
                   int particleCount);
    void SetAsInfinityParticles();
    // Restores every system's emission switch as the template had it.
    void ResetState();
    void AttachTo(scene::Transform& parent);
    void Detach();
    // Stops emitting and gives endless systems' live particles half a second more; the effect
    // becomes available once they have died.
    void DelayedDecommission();

    void Commission() override;
    void Decommission() override;
    bool IsAvailable() const override;

    bool IsInfinityParticles() const { return _isInfinityParticles; }
    const std::vector<particles::ParticleSystem*>& Systems() const { return _ps; }

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void Awake() override;

private:
    std::vector<scene::Ref<particles::ParticleSystem>> _authoredSystems;
    std::vector<particles::ParticleSystem*> _ps;
    std::vector<bool> _emissionStates;
    std::vector<particles::ParticleSystem*> _infiniteDurationSystems;
    std::uint32_t _overrideCollisionMask = 0;
    glm::vec3 _initialScale{1.0f};
    bool _isInfinityParticles = false;
};

}  // namespace lotmerge::FX
