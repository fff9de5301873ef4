#pragma once
// The event hub: the game-wide channels through which systems, scene objects and the player
// profile tell each other what happened. A raise delivers synchronously, on the main thread,
// to every observer subscribed at that moment, in subscription order; a raise nobody observes
// is dropped. Channels live for the whole run and are never completed or replaced.
// Observers own their subscriptions (see SubscriptionOwner and EntitiesExt::SystemExt).
// The channels are built during static initialisation: subscribe and raise from run-time code
// only, never from another static object's constructor.

#include <cstdint>

#include "frame/ContentForward.h"
#include "frame/HubPayloads.h"
#include "frame/HubSubject.h"
#include "platform/rx/Subject.h"

namespace lotmerge::SignalsFramework {

class Hub {
public:
    Hub() = delete;

    // Declaration order is part of the contract; keep new channels at the end.
    static inline rx::Subject<rx::Unit> Cleanup;
    static inline rx::Subject<rx::Unit> GameStarted;
    static inline rx::Subject<const Levels::LevelData*> GenerateLevel;
    static inline rx::Subject<LevelMetaData> LevelGenerationCompleted;
    // X1: completion fraction 0..1; X2: show the change at once, without animation.
    static inline Subject<float, bool> LevelProgressChanged;
    static inline rx::Subject<rx::Unit> DayComplete;
    static inline rx::Subject<rx::Unit> LevelComplete;
    static inline rx::Subject<rx::Unit> LevelFailed;
    static inline rx::Subject<rx::Unit> LoadLevel;
    static inline rx::Subject<rx::Unit> LoadNextDay;
    // The tier that the merge produced.
    static inline rx::Subject<const Cars::CarData*> MergedCar;
    // The merged building's record.
    static inline rx::Subject<const Buildings::BuildingData*> MergedBuilding;
    static inline rx::Subject<RewardHitData> RewardHitAt;
    static inline rx::Subject<rx::Unit> RefreshBuildingSpots;
    static inline rx::Subject<rx::Unit> BuildingSpawned;
    static inline rx::Subject<rx::Unit> RequestLobbyTransition;
    static inline rx::Subject<rx::Unit> CoinFlightComplete;
    // The new coin balance.
    static inline rx::Subject<std::int64_t> SoftCurrencyChanged;
    static inline rx::Subject<bool> VibroDisabled;
    static inline rx::Subject<bool> SoundDisabled;
    static inline rx::Subject<RateUsRequest> ShowRateUs;
    static inline rx::Subject<rx::Unit> RestorePurchases;
    static inline rx::Subject<RateUsTrackData> TrackRateUs;
    static inline rx::Subject<FXSpawnData> RequestVFX;
    static inline rx::Subject<rx::Unit> ForceRefreshSoftCurrency;
};

}  // namespace lotmerge::SignalsFramework
