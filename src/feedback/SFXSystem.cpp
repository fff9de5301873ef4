/*
 * Turns hub events into sounds: OnCreate subscribes one callback per event, and each names a
 * getter of the settings record that Play resolves when the event arrives. Settings can therefore
 * be supplied after the subscriptions are made.
 */
#include "feedback/SFXSystem.h"

#include "content/settings/SFXSettings.h"
#include "feedback/audio/AudioObject.h"
#include "frame/Components.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "frame/SystemExt.h"

namespace lotmerge::FX {

using RuntimeSettings::SFXSettings;
using SignalsFramework::Hub;

void SFXSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

void SFXSystem::OnCreate() {
    _subs.reserve(6);
    _subs.push_back(
        Hub::MergedCar.Subscribe([this](const auto&) { Play(&SFXSettings::CarMerged); }));
    _subs.push_back(
        Hub::MergedBuilding.Subscribe([this](const auto&) { Play(&SFXSettings::BuildingMerged); }));
    _subs.push_back(Hub::RewardHitAt.Subscribe([this](const SignalsFramework::RewardHitData& hit) {
        // Only a car on its way to a spot pays at the road block; visitors pay silently.
        ecs::EntityManager& em = EntityManager();
        // The entity may be gone by the time the signal is handled, so its existence is checked
        // before its components.
        if (em.Exists(hit.Entity) && em.HasComponent<Movement::MoveToParkingSpot>(hit.Entity))
            Play(&SFXSettings::RoadBlockReached);
    }));
    _subs.push_back(Hub::BuildingSpawned.Subscribe(
        [this](const auto&) { Play(&SFXSettings::BuildingPurchased); }));
    _subs.push_back(
        Hub::DayComplete.Subscribe([this](const auto&) { Play(&SFXSettings::DayComplete); }));
    _subs.push_back(
        Hub::LevelComplete.Subscribe([this](const auto&) { Play(&SFXSettings::LevelComplete); }));
    // Stops per-frame updates; the hub callbacks do not depend on them.
    SetEnabled(false);
}

void SFXSystem::Play(const Content::AudioEventRef& (SFXSettings::*sound)() const) {
    // Both missing settings and a sound without an asset end in silence, not an error.
    if (!_sfxSettings) return;
    const Content::AudioEventRef& ref = (_sfxSettings->*sound)();
    if (ref.Asset) Audio::AudioEventExt::PoolPlay(*ref.Asset);
}

void SFXSystem::OnDestroy() {
    // The callbacks capture this system, so they must not outlive it.
    EntitiesExt::SystemExt::SafeDispose(_subs);
}

}  // namespace lotmerge::FX

LOTMERGE_REGISTER_SYSTEM(lotmerge::FX::SFXSystem);
