#pragma once
// Counts the raises of every event-hub channel while it lives, for the run report and the
// developer overlay. Subscribes at construction (run-time only, never from a static object).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/rx/Disposable.h"

// The hub's channels in declaration order: X(name) for each.
#define LOTMERGE_HUB_CHANNELS(X) \
    X(Cleanup)                   \
    X(GameStarted)               \
    X(GenerateLevel)             \
    X(LevelGenerationCompleted)  \
    X(LevelProgressChanged)      \
    X(DayComplete)               \
    X(LevelComplete)             \
    X(LevelFailed)               \
    X(LoadLevel)                 \
    X(LoadNextDay)               \
    X(MergedCar)                 \
    X(MergedBuilding)            \
    X(RewardHitAt)               \
    X(RefreshBuildingSpots)      \
    X(BuildingSpawned)           \
    X(RequestLobbyTransition)    \
    X(CoinFlightComplete)        \
    X(SoftCurrencyChanged)       \
    X(VibroDisabled)             \
    X(SoundDisabled)             \
    X(ShowRateUs)                \
    X(RestorePurchases)          \
    X(TrackRateUs)               \
    X(RequestVFX)                \
    X(ForceRefreshSoftCurrency)

namespace lotmerge::app {

class HubEventCounter {
public:
    struct Channel {
        std::string_view name;
        std::uint64_t raised = 0;
    };

    HubEventCounter();
    ~HubEventCounter();
    HubEventCounter(const HubEventCounter&) = delete;
    HubEventCounter& operator=(const HubEventCounter&) = delete;

    // Every channel in the hub's declaration order.
    const std::vector<Channel>& Channels() const { return _channels; }
    // 0 for a name that is no channel.
    std::uint64_t Count(std::string_view name) const;
    // The channels' names, in declaration order.
    static const std::vector<std::string_view>& Names();
    static bool IsChannel(std::string_view name);

private:
    template <typename Channel>
    void Watch(std::string_view name, Channel& channel);

    std::vector<Channel> _channels;
    rx::CompositeDisposable _subs;
};

}  // namespace lotmerge::app
