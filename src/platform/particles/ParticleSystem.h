#pragma once
// A small CPU particle system as a scene component: bursts and a steady rate of particles that
// fly off in a cone, fall under gravity, and change size and colour over their life. The
// particles live in world space. Drawn by the front end as camera-facing quads; everything
// here runs headless. Particles draw from a generator of their own (EffectsRandom), seeded with
// the run: the look of an effect never shifts the draws of play.
//
// Template JSON (every field optional):
//   {"type": "ParticleSystem", "fields": {
//       "duration": 1, "looping": false, "playOnEnable": true, "emission": true,
//       "burstCount": 24, "rateOverTime": 0, "maxParticles": 256,
//       "lifetime": [0.4, 0.8], "speed": [2, 5], "spread": 35,
//       "size": [0.3, 0.5], "endSize": 0.2,
//       "startColor": [1, 0.9, 0.3, 1], "endColor": [1, 0.4, 0.1, 0],
//       "gravity": [0, -9.81, 0]}}

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/random/Random.h"
#include "platform/scene/Component.h"

namespace lotmerge::particles {

// The generator every particle system draws from; a run seeds it with its own seed.
random::Generator& EffectsRandom();
inline void SeedEffects(std::uint64_t seed) {
    EffectsRandom().Seed(seed);
}

struct Particle {
    glm::vec3 position{0.0f};  // world
    glm::vec3 velocity{0.0f};  // world units per second
    float age = 0.0f;          // seconds lived
    float lifetime = 1.0f;     // seconds, > 0
    float startSize = 1.0f;    // world units
};

class ParticleSystem : public scene::Component {
public:
    // Authored.
    float duration = 1.0f;      // seconds of one emission cycle, > 0
    bool looping = false;       // cycles again after `duration`
    bool playOnEnable = true;   // starts a cycle whenever it becomes enabled
    int burstCount = 20;        // particles at the start of every cycle
    float rateOverTime = 0.0f;  // particles per second during a cycle
    int maxParticles = 256;     // live particles at most; emitting more is dropped
    glm::vec2 lifetime{0.5f, 1.0f};
    glm::vec2 speed{2.0f, 4.0f};
    float spreadDegrees = 30.0f;  // half-angle of the cone around the object's up (180: sphere)
    glm::vec2 size{0.3f, 0.5f};
    float endSize = 1.0f;  // size at death as a share of the start size
    glm::vec4 startColor{1.0f};
    glm::vec4 endColor{1.0f};
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};

    // The emission switch: off, no new particles; the live ones go on.
    bool emissionEnabled = true;
    // Where shape emission places particles, relative to the object.
    glm::vec3 shapePosition{0.0f};
    glm::vec3 shapeRotationEuler{0.0f};  // degrees

    // Starts a cycle; its burst leaves at the next Simulate, when emission is on.
    void Play();
    // Stops emitting; `clear` also removes the live particles.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    bool IsPlaying() const { return _playing; }
    // Playing and within its cycle (or looping), or with live particles.
    bool IsAlive() const;
    int ParticleCount() const { return static_cast<int>(_particles.size()); }

    // `count` particles from the object's position (or `position`, world), flying along the
    // object's up (or along `rotationEuler`'s up when given).
    void Emit(int count);
    void Emit(int count, glm::vec3 position, std::optional<glm::vec3> rotationEuler);
    // Caps every live particle's remaining life at `seconds` (and future ones' start life).
    void SetRemainingLifetimes(float seconds);
    // Turns the system endless: duration and lifetimes of 1e20 seconds, no looping.
    void MakeEndless();

    // Advances the particles by dt seconds and emits what the cycle asks for.
    void Simulate(float dt);

    const std::vector<Particle>& Particles() const { return _particles; }
    // The size and colour of a particle at its age.
    float SizeOf(const Particle& p) const;
    glm::vec4 ColourOf(const Particle& p) const;

    // Every enabled system on an active object, in the order they became so (what is drawn).
    static const std::vector<ParticleSystem*>& Enabled();

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update(float deltaSeconds) override { Simulate(deltaSeconds); }

private:
    void EmitFrom(int count, glm::vec3 origin, const glm::vec3& up);

    std::vector<Particle> _particles;
    float _time = 0.0f;       // seconds into the cycle
    float _rateCarry = 0.0f;  // fraction of a particle owed by the steady rate
    std::optional<float> _lifetimeCap;
    bool _playing = false;
    bool _burstPending = false;
};

}  // namespace lotmerge::particles
