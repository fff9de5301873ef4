/*
 * Plays effects from RequestVFX events: OnCreate subscribes, and each event runs PlayVFX at once,
 * inside the call that raised it.
 */
#include "feedback/FXSystem.h"

#include "feedback/ParticleObject.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "frame/SystemExt.h"
#include "platform/scene/Template.h"
#include "support/pooling/PoolingExt.h"

namespace lotmerge::FX {

using SignalsFramework::Hub;

void FXSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void FXSystem::OnCreate() {
    _subs.reserve(1);
    _subs.push_back(Hub::RequestVFX.Subscribe(
        [this](const SignalsFramework::FXSpawnData& data) { PlayVFX(data); }));
    // Only the update is switched off; the subscription calls PlayVFX directly and does not depend
    // on it.
    SetEnabled(false);
}

void FXSystem::PlayVFX(const SignalsFramework::FXSpawnData& data) {
    ParticleObject* effect = Pooling::PoolingExt::AutoPool<ParticleObject>(data.Template);
    // Without an effect from the pool nothing is placed or counted.
    if (!effect) return;
    effect->SetPositionRotation(data.Position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ++_played[data.Template->Name()];
}

void FXSystem::OnDestroy() {
    // The callback holds this system's pointer, so it must not outlive the system.
    EntitiesExt::SystemExt::SafeDispose(_subs);
}

}  // namespace lotmerge::FX

LOTMERGE_REGISTER_SYSTEM(lotmerge::FX::FXSystem);
