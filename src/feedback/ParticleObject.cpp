/*
 * Gathers an object's particle systems once in Awake, then drives them as a unit through the
 * pool's cycle of Commission, emission, DelayedDecommission and Decommission. Awake must run
 * first, because the other methods work on the lists it fills. A soft retirement only switches
 * emission off and shortens lifetimes; IsAvailable then reports when the particles are gone, and
 * Decommission does the actual hand-back.
 */
#include "feedback/ParticleObject.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "support/pooling/PoolingExt.h"

namespace lotmerge::FX {

namespace {
const glm::quat kIdentity{1.0f, 0.0f, 0.0f, 0.0f};
}

void ParticleObject::Awake() {
    // The template's systems and their switches, as authored: what ResetState goes back to.
    _ps.clear();
    // Authored references that resolve to nothing are dropped. The hierarchy search below depends
    // on the authored list being empty, not on how many references resolved.
    for (const auto& ref : _authoredSystems)
        if (ref.Get()) _ps.push_back(ref.Get());
    if (_authoredSystems.empty())
        for (particles::ParticleSystem* ps :
             Object().GetComponentsInChildren<particles::ParticleSystem>(true))
            _ps.push_back(ps);
    // Entry i here belongs to _ps[i], and ResetState relies on that pairing, so both lists must be
    // filled in the same order.
    _emissionStates.clear();
    _infiniteDurationSystems.clear();
    for (const particles::ParticleSystem* ps : _ps) {
        _emissionStates.push_back(ps->emissionEnabled);
        // The limit is inclusive: a duration of 10000 counts as endless, 9999 does not.
        if (ps->duration >= ConsiderInf)
            _infiniteDurationSystems.push_back(const_cast<particles::ParticleSystem*>(ps));
    }
}

void ParticleObject::SetPositionRotation(glm::vec3 position, glm::quat rotation) {
    GetTransform().SetPositionAndRotation(position, rotation);
}

void ParticleObject::Emit(const scene::Transform& reference, bool overrideRotation,
                          int particleCount) {
    Emit(reference.Position(), reference.EulerAngles(), overrideRotation, particleCount);
}

void ParticleObject::Emit(glm::vec3 position, glm::vec3 rotation, bool overrideRotation,
                          int particleCount) {
    GetTransform().SetPositionAndRotation(glm::vec3(0.0f), kIdentity);
    for (particles::ParticleSystem* ps : _ps)
        ps->Emit(particleCount, position,
                 overrideRotation ? std::optional<glm::vec3>(rotation) : std::nullopt);
}

void ParticleObject::ShapeEmit(glm::vec3 position, glm::vec3 rotation, bool overrideRotation,
                               int particleCount) {
    GetTransform().SetPositionAndRotation(glm::vec3(0.0f), kIdentity);
    for (particles::ParticleSystem* ps : _ps) {
        // The shape is set before emitting so that this call's particles already use it.
        ps->shapePosition = position;
        ps->shapeRotationEuler = rotation;
        if (overrideRotation)
            ps->Emit(particleCount, position, rotation);
        else
            ps->Emit(particleCount);
    }
}

void ParticleObject::SetAsInfinityParticles() {
    // Remembered so that DelayedDecommission shortens the particles of all systems, not just the
    // long-duration ones.
    _isInfinityParticles = true;
    for (particles::ParticleSystem* ps : _ps)
        ps->MakeEndless();
}

void ParticleObject::ResetState() {
    for (std::size_t i = 0; i < _ps.size() && i < _emissionStates.size(); ++i)
        _ps[i]->emissionEnabled = _emissionStates[i];
}

void ParticleObject::AttachTo(scene::Transform& parent) {
    Object().SetParent(&parent.Object(), false);
    GetTransform().SetLocalPosition(glm::vec3(0.0f));
    GetTransform().SetLocalRotation(kIdentity);
    GetTransform().SetLocalScale(_initialScale);
}

void ParticleObject::Detach() {
    Object().SetParent(nullptr, true);
}

void ParticleObject::DelayedDecommission() {
    for (particles::ParticleSystem* ps : _ps)
        ps->emissionEnabled = false;
    // An effect switched to endless particles has every system endless, not only those
    // authored so: left alone, their particles would never die and the effect never return.
    const auto& endless = _isInfinityParticles ? _ps : _infiniteDurationSystems;
    // A particle with 40 seconds left is cut to 0.5; systems outside the chosen list let theirs
    // live out their time.
    for (particles::ParticleSystem* ps : endless)
        if (ps->ParticleCount() > 0) ps->SetRemainingLifetimes(InfDecommissionLifeTime);
}

void ParticleObject::Commission() {
    // Emission may still be off from a DelayedDecommission in the previous use, so the switches
    // are restored before the object becomes active.
    ResetState();
    Object().SetActive(true);
}

void ParticleObject::Decommission() {
    // Makes a repeated call harmless: an effect that is not commissioned is not returned to the
    // pool again.
    if (!IsCommissioned()) return;
    _isInfinityParticles = false;
    Object().SetParent(nullptr, true);
    Object().SetActive(false);
    Pooling::PoolingExt::ReturnToPool(*this);
}

bool ParticleObject::IsAvailable() const {
    for (const particles::ParticleSystem* ps : _ps) {
        // With emission off the live particle count alone decides, so a softly retired effect
        // frees up once that count reaches 0. An effect without systems is available at once.
        const bool alive = ps->emissionEnabled ? ps->IsAlive() : ps->ParticleCount() > 0;
        if (alive) return false;
    }
    return true;
}

void ParticleObject::ReadFields(scene::FieldReader& fields) {
    fields.Read("systems", _authoredSystems);
    fields.Read("overrideCollisionMask", _overrideCollisionMask);
    fields.Read("initialScale", _initialScale);
}

}  // namespace lotmerge::FX

LOTMERGE_REGISTER_COMPONENT(lotmerge::FX::ParticleObject, "ParticleObject");
