/*
 * Keeps a list of world-space particles and advances it in Simulate, which first ages and moves
 * the live ones and then emits, so new particles stay at their origin until the next step. Bursts,
 * the steady rate and both Emit overloads end in EmitFrom, which applies the particle limit and
 * draws the random values. Enabled systems also enter themselves in one shared list, which Enabled
 * hands out.
 */
#include "platform/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/random/Random.h"
#include "platform/scene/EulerAngles.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Transform.h"

namespace lotmerge::particles {

random::Generator& EffectsRandom() {
    static random::Generator generator;
    return generator;
}

namespace {

// Finite on purpose: an age divided by it stays practically 0, so size and colour hold their start
// values, where infinity would risk NaN in arithmetic.
constexpr float kEndless = 1e20f;

// A unit direction in the cone of half-angle `spread` (radians) around `up`, uniform over the
// cap of the sphere it cuts.
glm::vec3 ConeDirection(const glm::vec3& up, float spread) {
    // Equal slices of a sphere's height have equal area, so a uniform height z gives a uniform
    // direction. A spread of 90 degrees draws z from 0 to 1, and 180 degrees from -1 to 1.
    const float cosMax = std::cos(std::min(spread, glm::pi<float>()));
    const float z = EffectsRandom().Range(cosMax, 1.0f);
    const float phi = EffectsRandom().Range(0.0f, glm::two_pi<float>());
    // The clamp at 0 keeps a rounding error in z from producing the root of a negative number.
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    // Any two axes perpendicular to up.
    const glm::vec3 helper = std::fabs(up.y) < 0.99f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    // helper and up are not perpendicular, so this product needs normalising; b is the product of
    // two perpendicular unit vectors and has length 1 already.
    const glm::vec3 a = glm::normalize(glm::cross(helper, up));
    const glm::vec3 b = glm::cross(up, a);
    return up * z + a * (r * std::cos(phi)) + b * (r * std::sin(phi));
}

// The negated comparison also rejects NaN.
void CheckRange(scene::FieldReader& f, std::string_view name, const glm::vec2& r, bool positive) {
    if (!(r.x <= r.y) || r.x < 0.0f || (positive && r.x <= 0.0f))
        f.Fail(name, positive ? "must be [min, max] with 0 < min <= max"
                              : "must be [min, max] with 0 <= min <= max");
}

}  // namespace

// Restarts the cycle without touching live particles or a lifetime cap set earlier.
void ParticleSystem::Play() {
    _playing = true;
    _time = 0.0f;
    _rateCarry = 0.0f;
    // The burst leaves at the next step, from wherever the object is by then (an effect is
    // usually placed just after it starts).
    _burstPending = true;
}

void ParticleSystem::Stop(bool clear) {
    _playing = false;
    _burstPending = false;
    if (clear) _particles.clear();
}

bool ParticleSystem::IsAlive() const {
    return (_playing && (looping || _time < duration)) || !_particles.empty();
}

void ParticleSystem::Emit(int count) {
    // The shape's offset and tilt turn with the object, but its scale is not applied.
    const scene::Transform& t = GetTransform();
    EmitFrom(count, t.Position() + t.Rotation() * shapePosition,
             t.Rotation() * scene::FromEulerDegrees(shapeRotationEuler) * glm::vec3(0, 1, 0));
}

// Ignores the shape fields. A given rotation is in world space and replaces the object's rotation
// instead of adding to it.
void ParticleSystem::Emit(int count, glm::vec3 position, std::optional<glm::vec3> rotationEuler) {
    const glm::vec3 up = rotationEuler
                             ? scene::FromEulerDegrees(*rotationEuler) * glm::vec3(0, 1, 0)
                             : GetTransform().Rotation() * glm::vec3(0, 1, 0);
    EmitFrom(count, position, up);
}

void ParticleSystem::EmitFrom(int count, glm::vec3 origin, const glm::vec3& up) {
    // With 250 of 256 particles alive, a burst of 20 yields 6. The clamp covers a maxParticles
    // lowered below the live count. Dropped particles make no random draws, so the limit also
    // affects what later effects draw from the shared generator.
    const int room = std::max(0, maxParticles - static_cast<int>(_particles.size()));
    count = std::min(count, room);
    const float spread = glm::radians(spreadDegrees);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        p.velocity = ConeDirection(up, spread) * EffectsRandom().Range(speed.x, speed.y);
        p.lifetime = EffectsRandom().Range(lifetime.x, lifetime.y);
        if (_lifetimeCap) p.lifetime = std::min(p.lifetime, *_lifetimeCap);
        p.startSize = EffectsRandom().Range(size.x, size.y);
        _particles.push_back(p);
    }
}

void ParticleSystem::SetRemainingLifetimes(float seconds) {
    for (Particle& p : _particles)
        p.lifetime = p.age + seconds;
    // The cap outlasts Stop and Play; MakeEndless is what removes it.
    _lifetimeCap = seconds;
}

void ParticleSystem::MakeEndless() {
    // Leaves the system stopped and empty, so a Play is needed before its cycle emits again.
    Stop(true);
    duration = kEndless;
    lifetime = {kEndless, kEndless};
    looping = false;
    _lifetimeCap.reset();
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age, move and drop the dead, keeping the survivors in order.
    const glm::vec3 dv = gravity * dt;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _particles.size(); ++i) {
        Particle p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        // Velocity changes before position, so gravity already acts in the first step: from rest
        // at -10 with dt 0.1, the particle moves by -0.1.
        p.velocity += dv;
        p.position += p.velocity * dt;
        _particles[kept++] = p;
    }
    _particles.resize(kept);

    if (!_playing) return;
    if (_burstPending) {
        // Cleared even when emission is off, so that burst is lost rather than postponed.
        _burstPending = false;
        if (emissionEnabled && burstCount > 0) Emit(burstCount);
    }
    // A cycle that ends within this step only counts its remaining part: at 0.75 of a 1 second
    // cycle, a dt of 0.5 gives 0.25.
    const float cycleLeft = looping ? dt : std::max(0.0f, std::min(dt, duration - _time));
    if (emissionEnabled && rateOverTime > 0.0f && cycleLeft > 0.0f) {
        // Carries the fraction over so that the rate holds at any frame length. At 24 per second
        // and steps of 0.0625 s, 1.5 are owed: one leaves now, and two in the next step.
        _rateCarry += rateOverTime * cycleLeft;
        const int n = static_cast<int>(_rateCarry);
        _rateCarry -= static_cast<float>(n);
        if (n > 0) Emit(n);
    }
    _time += dt;
    if (looping && _time >= duration) {
        // A step across several cycles still gives one burst: with duration 1, a time of 3.25
        // wraps to 0.25.
        _time = std::fmod(_time, duration);
        if (emissionEnabled && burstCount > 0) Emit(burstCount);
    } else if (!looping && _time >= duration) {
        _playing = false;
    }
}

// endSize is a share of the start size: 0.5 with endSize 0.2 is 0.5 * 0.6 = 0.3 at half life.
float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return p.startSize * (1.0f + (endSize - 1.0f) * t);
}

glm::vec4 ParticleSystem::ColourOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return startColor + (endColor - startColor) * t;
}

namespace {
// Holds plain pointers without owning them, so OnDisable has to take a system out before it is
// destroyed.
std::vector<ParticleSystem*>& EnabledSystems() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}
}  // namespace

const std::vector<ParticleSystem*>& ParticleSystem::Enabled() {
    return EnabledSystems();
}

void ParticleSystem::OnEnable() {
    EnabledSystems().push_back(this);
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    auto& systems = EnabledSystems();
    systems.erase(std::remove(systems.begin(), systems.end(), this), systems.end());
}

void ParticleSystem::ReadFields(scene::FieldReader& f) {
    f.Read("duration", duration);
    // Must be positive because Simulate wraps the cycle time with fmod by it.
    if (!(duration > 0.0f)) f.Fail("duration", "must be above 0 seconds");
    f.Read("looping", looping);
    f.Read("playOnEnable", playOnEnable);
    f.Read("emission", emissionEnabled);
    f.Read("burstCount", burstCount);
    f.Read("rateOverTime", rateOverTime);
    f.Read("maxParticles", maxParticles);
    if (burstCount < 0 || rateOverTime < 0.0f || maxParticles < 0)
        f.Fail("burstCount", "counts and rates may not be negative");
    f.Read("lifetime", lifetime);
    // Strictly positive, since SizeOf and ColourOf divide by a particle's lifetime.
    CheckRange(f, "lifetime", lifetime, true);
    f.Read("speed", speed);
    CheckRange(f, "speed", speed, false);
    f.Read("spread", spreadDegrees);
    if (spreadDegrees < 0.0f || spreadDegrees > 180.0f) f.Fail("spread", "must be 0..180 degrees");
    f.Read("size", size);
    CheckRange(f, "size", size, false);
    f.Read("endSize", endSize);
    if (endSize < 0.0f) f.Fail("endSize", "may not be negative");
    f.Read("startColor", startColor);
    f.Read("endColor", endColor);
    f.Read("gravity", gravity);
    f.Read("shapePosition", shapePosition);
    f.Read("shapeRotation", shapeRotationEuler);
}

}  // namespace lotmerge::particles
