#include "app/report/HubEventCounter.h"

#include "frame/Hub.h"

namespace lotmerge::app {

template <typename C>
void HubEventCounter::Watch(std::string_view name, C& channel) {
    const std::size_t index = _channels.size();
    _channels.push_back({name, 0});
    // The callback's argument type follows the channel; the count is all that matters here.
    _subs.Add(channel.Subscribe([this, index](const auto&) { ++_channels[index].raised; }));
}

HubEventCounter::HubEventCounter() {
    using SignalsFramework::Hub;
    _channels.reserve(25);
#define LOTMERGE_WATCH(channel) Watch(#channel, Hub::channel)
    LOTMERGE_WATCH(Cleanup);
    LOTMERGE_WATCH(GameStarted);
    LOTMERGE_WATCH(GenerateLevel);
    LOTMERGE_WATCH(LevelGenerationCompleted);
    LOTMERGE_WATCH(LevelProgressChanged);
    LOTMERGE_WATCH(DayComplete);
    LOTMERGE_WATCH(LevelComplete);
    LOTMERGE_WATCH(LevelFailed);
    LOTMERGE_WATCH(LoadLevel);
    LOTMERGE_WATCH(LoadNextDay);
    LOTMERGE_WATCH(MergedCar);
    LOTMERGE_WATCH(MergedBuilding);
    LOTMERGE_WATCH(RewardHitAt);
    LOTMERGE_WATCH(RefreshBuildingSpots);
    LOTMERGE_WATCH(BuildingSpawned);
    LOTMERGE_WATCH(RequestLobbyTransition);
    LOTMERGE_WATCH(CoinFlightComplete);
    LOTMERGE_WATCH(SoftCurrencyChanged);
    LOTMERGE_WATCH(VibroDisabled);
    LOTMERGE_WATCH(SoundDisabled);
    LOTMERGE_WATCH(ShowRateUs);
    LOTMERGE_WATCH(RestorePurchases);
    LOTMERGE_WATCH(TrackRateUs);
    LOTMERGE_WATCH(RequestVFX);
    LOTMERGE_WATCH(ForceRefreshSoftCurrency);
#undef LOTMERGE_WATCH
}

HubEventCounter::~HubEventCounter() {
    _subs.Dispose();
}

std::uint64_t HubEventCounter::Count(std::string_view name) const {
    for (const Channel& c : _channels)
        if (c.name == name) return c.raised;
    return 0;
}

}  // namespace lotmerge::app
