/*
 * Compares the object the drag system reports with the one seen last tick, and turns a change into
 * a release of the old object and a pick of the new one. Glides in _motions and the lift of the
 * held object then advance through the same easing, and the glow list is rebuilt and compared with
 * the previous one so that partners that dropped out are cleared. The order inside OnUpdate
 * matters: a release or pick starts its clock one frame early because the same call adds that
 * frame back.
 */
#include "interaction/HeldObjectLookSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "feedback/MaterialBlockLookup.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "interaction/MergeBehaviour.h"
#include "interaction/MergeObjectsSystem.h"
#include "interaction/MergeTarget.h"
#include "interaction/ObjectDragSystem.h"
#include "interaction/PlaySettings.h"
#include "platform/ecs/World.h"
#include "platform/engine/Time.h"
#include "platform/scene/SceneObject.h"
#include "traffic/DecommissionSystem.h"

namespace lotmerge::Merging {

namespace {

constexpr float kPulsePerSecond = 2.0f;
constexpr float kTwoPi = 6.2831853f;

glm::vec3 Hover() {
    return {0.0f, HeldObjectLookSystem::kHoverHeight, 0.0f};
}

bool IsShown(const MergeBehaviour& object) {
    return object.IsCommissioned() && object.Object().ActiveInHierarchy();
}

}  // namespace

void HeldObjectLookSystem::Declare(ecs::SystemDeclaration& d) {
    // After retirement and building swaps, so a merged-away or swapped object is seen as such.
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<Spawning::DecommissionSystem>();
    d.AlwaysUpdate();
}

glm::vec3 HeldObjectLookSystem::EasedOffset(glm::vec3 from, float elapsed, float seconds) {
    // A zero or negative duration counts as finished, which also keeps the division below from
    // seeing zero.
    if (seconds <= 0.0f || elapsed >= seconds) return glm::vec3(0.0f);
    // A negative elapsed time is clamped, so the full offset is returned. Halfway through, left is
    // 0.5 and a quarter of the offset remains.
    const float left = 1.0f - std::max(elapsed, 0.0f) / seconds;
    return from * (left * left);  // quick at first, settling softly
}

float HeldObjectLookSystem::GlowStrength(float distance, float mergeRadius) {
    const float reach = mergeRadius * kGlowReachFactor;
    if (distance <= mergeRadius) return 1.0f;
    // With a merge radius of 2 the reach is 6: distance 4 gives (6 - 4) / (6 - 2) = 0.5. A zero
    // radius makes both equal, and this test returns before the division by zero.
    if (distance >= reach || reach <= mergeRadius) return 0.0f;
    return (reach - distance) / (reach - mergeRadius);
}

glm::vec3 HeldObjectLookSystem::DrawOffsetOf(const MergeBehaviour& object) const {
    // Same formula as the held branch of OnUpdate, so the answer matches what was last applied to
    // the renderers.
    if (_held.Get() == &object) return Hover() + EasedOffset(_liftFrom, _liftElapsed, kLiftSeconds);
    for (const Motion& m : _motions)
        if (m.object.Get() == &object) return EasedOffset(m.from, m.elapsed, m.seconds);
    return glm::vec3(0.0f);
}

float HeldObjectLookSystem::GlowOf(const MergeBehaviour& object) const {
    for (const Glow& g : _glows)
        if (g.object.Get() == &object) return g.strength;
    return 0.0f;
}

void HeldObjectLookSystem::OnCreate() {
    // The query does not exclude the held object itself; UpdateGlows drops it by comparing
    // behaviours.
    _partnerQuery = GetEntityQuery(ecs::QueryDesc()
                                       .ReadOnly<HybridTransformations::Position, MergeData,
                                                 Parking::Occupies, ecs::Managed<MergeTarget>>());
}

HeldObjectLookSystem::Renderers HeldObjectLookSystem::RenderersOf(const MergeBehaviour& object) {
    Renderers out;
    for (render::Renderer* r :
         object.ModelRoot().Object().GetComponentsInChildren<render::Renderer>(true))
        out.emplace_back(*r);
    return out;
}

void HeldObjectLookSystem::Paint(const Renderers& renderers, render::Color tint, float amount) {
    // The tint's alpha carries the strength of the effect, so callers switch a highlight off by
    // painting with amount 0.
    tint.a = amount;
    for (const auto& r : renderers)
        if (r) Visuals::MaterialBlockLookup::SetColor(*r, render::kHighlightProperty, tint);
}

void HeldObjectLookSystem::Shift(const Renderers& renderers, glm::vec3 offset) {
    for (const auto& r : renderers)
        if (r) r->DrawOffset = offset;
}

void HeldObjectLookSystem::StopMotionOf(const MergeBehaviour& object) {
    // The offsets must be zeroed before the entries are erased, because the entry holds the list
    // of renderers that were shifted.
    for (const Motion& m : _motions)
        if (m.object.Get() == &object) Shift(m.renderers, glm::vec3(0.0f));
    _motions.erase(std::remove_if(_motions.begin(), _motions.end(),
                                  [&](const Motion& m) { return m.object.Get() == &object; }),
                   _motions.end());
}

void HeldObjectLookSystem::Release(MergeBehaviour& object) {
    // Undo the look on the renderers remembered at the pick, before that list is cleared; the
    // object's model may have changed since.
    Paint(_heldRenderers, kHeldTint, 0.0f);
    Shift(_heldRenderers, glm::vec3(0.0f));
    _heldRenderers.clear();
    StopMotionOf(object);
    // A merged-away object is retired; only one that stays glides home. Its frame of release
    // is still drawn where it was held.
    const ecs::Entity e = object.Entity();
    if (!IsShown(object) || e == ecs::Entity::Null() ||
        EntityManager().HasComponent<Spawning::ShouldDecommission>(e))
        return;
    // _heldDrawnAt is from the last tick the object was held, hover included. Adding this
    // difference to the model's present position gives that same point, so the glide starts
    // without a jump.
    const glm::vec3 from = _heldDrawnAt - object.ModelRoot().Position();
    // The limit is on the squared length: offsets shorter than 0.001 units are not worth a glide.
    if (glm::dot(from, from) < 1e-6f) return;
    // Elapsed starts at minus one frame; the motion loop later in this OnUpdate adds it back, so
    // the first drawn frame is at 0 with the full offset.
    Motion glide{scene::Ref<MergeBehaviour>(object), RenderersOf(object), from,
                 -engine::Time::DeltaTime(), kGlideSeconds};
    Shift(glide.renderers, from);
    _motions.push_back(std::move(glide));
}

void HeldObjectLookSystem::OnUpdate() {
    const float dt = engine::Time::DeltaTime();
    _clock += dt;
    auto* drag = GetWorld().GetExistingSystem<ObjectDragSystem>();
    MergeBehaviour* held = drag ? dynamic_cast<MergeBehaviour*>(drag->CurrentDraggable()) : nullptr;
    // An object that is decommissioned or inactive counts as let go, even while the drag system
    // still reports it.
    if (held && !IsShown(*held)) held = nullptr;

    if (held != _held.Get()) {
        if (MergeBehaviour* before = _held.Get()) Release(*before);
        _held = held ? scene::Ref<MergeBehaviour>(*held) : scene::Ref<MergeBehaviour>();
        if (held) {
            // Picked: drawn rising from the resting pose to a hover over where the drag put it.
            StopMotionOf(*held);
            _heldRenderers = RenderersOf(*held);
            // Hover is subtracted because the draw offset adds it back: at elapsed 0 the sum is
            // InitialPosition minus the model's position, which draws the object at its resting
            // place.
            _liftFrom = held->InitialPosition() - held->ModelRoot().Position() - Hover();
            _liftElapsed = -dt;
            Paint(_heldRenderers, kHeldTint, kHeldHighlight);
        }
    }

    for (Motion& m : _motions) {
        m.elapsed += dt;
        const MergeBehaviour* object = m.object.Get();
        // Jumping to the end makes the offset below zero, so the renderers are put right in the
        // same pass that lets the entry be erased.
        if (!object || !IsShown(*object)) m.elapsed = m.seconds;
        Shift(m.renderers, EasedOffset(m.from, m.elapsed, m.seconds));
    }
    // Finished entries have just been shifted by zero, so dropping them leaves no renderer
    // displaced.
    _motions.erase(std::remove_if(_motions.begin(), _motions.end(),
                                  [](const Motion& m) { return m.elapsed >= m.seconds; }),
                   _motions.end());
    if (held) {
        _liftElapsed += dt;
        const glm::vec3 offset = Hover() + EasedOffset(_liftFrom, _liftElapsed, kLiftSeconds);
        Shift(_heldRenderers, offset);
        // Recorded on each held tick because, by the time Release runs, the model may already
        // stand elsewhere.
        _heldDrawnAt = held->ModelRoot().Position() + offset;
    }
    UpdateGlows(held);
}

void HeldObjectLookSystem::UpdateGlows(MergeBehaviour* held) {
    // With nothing held, or a held object without an entity, this list stays empty and the loop
    // below clears all earlier glows.
    std::vector<Glow> now;
    const ecs::Entity heldEntity = held ? held->Entity() : ecs::Entity::Null();
    if (heldEntity != ecs::Entity::Null()) {
        ecs::EntityManager& em = EntityManager();
        const float radius = PlaySettings::Game().MergeCastTestRadius();
        const glm::vec3 at = held->ModelRoot().Position();
        for (const ecs::Entity e : _partnerQuery.ToEntityArray()) {
            if (!MergeObjectsSystem::CanMergeTogether(heldEntity, e, em)) continue;
            MergeTarget* target = em.GetManagedComponent<MergeTarget>(e);
            MergeBehaviour* partner = target ? target->Target() : nullptr;
            if (!partner || partner == held || !IsShown(*partner)) continue;
            const glm::vec3 d = partner->ModelRoot().Position() - at;
            const float strength = GlowStrength(std::sqrt(d.x * d.x + d.z * d.z), radius);
            if (strength <= 0.0f) continue;
            Glow glow{scene::Ref<MergeBehaviour>(*partner), {}, strength};
            // Carry over the renderers found when the glow began, so that the ones already painted
            // are the ones cleared later; a search is made only when there are none to carry over.
            for (const Glow& g : _glows)
                if (g.object.Get() == partner) glow.renderers = g.renderers;
            if (glow.renderers.empty()) glow.renderers = RenderersOf(*partner);
            now.push_back(std::move(glow));
        }
    }
    // Must run before _glows is replaced, since the old entries alone know the renderers to clear.
    // An entry whose object is gone also counts as ended.
    for (const Glow& g : _glows) {
        const MergeBehaviour* object = g.object.Get();
        const bool still = object && std::any_of(now.begin(), now.end(), [&](const Glow& n) {
                               return n.object.Get() == object;
                           });
        if (!still) Paint(g.renderers, kGlowTint, 0.0f);
    }
    // Swings between 0.5 and 1 twice a second. At strength 0.5 the painted amount therefore moves
    // between 0.15 and 0.3.
    const float pulse = 0.75f + 0.25f * std::sin(_clock * kPulsePerSecond * kTwoPi);
    for (const Glow& g : now)
        Paint(g.renderers, kGlowTint, 0.6f * g.strength * pulse);
    _glows = std::move(now);
}

}  // namespace lotmerge::Merging

LOTMERGE_REGISTER_SYSTEM(lotmerge::Merging::HeldObjectLookSystem);
