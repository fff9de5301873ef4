/*
 * Subscribes to the two merge events and answers each with a haptic impact. The system itself
 * stays disabled, since the hub calls the callbacks directly.
 */
#include "feedback/VibroSystem.h"

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "frame/SystemExt.h"
#include "platform/haptics/Haptics.h"

namespace lotmerge::FX {

using SignalsFramework::Hub;

void VibroSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void VibroSystem::OnCreate() {
    _subs.reserve(2);
    _subs.push_back(Hub::MergedBuilding.Subscribe([](const auto&) { PlayMediumVibro(); }));
    _subs.push_back(Hub::MergedCar.Subscribe([](const auto&) { PlayMediumVibro(); }));
    SetEnabled(false);
}

void VibroSystem::PlayMediumVibro() {
    // The player's setting is read on each merge, so a change applies from the next one.
    if (!Profile::PlayerProfile::VibroDisabled()) haptics::MediumImpact();
}

void VibroSystem::OnDestroy() {
    EntitiesExt::SystemExt::SafeDispose(_subs);
}

}  // namespace lotmerge::FX

LOTMERGE_REGISTER_SYSTEM(lotmerge::FX::VibroSystem);
