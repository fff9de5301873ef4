/*
 * Keeps one tally per hub channel: the constructor expands the channel list into one Watch call
 * each, and every raise then bumps that channel's slot until the destructor drops the
 * subscriptions.
 */
#include "app/report/HubEventCounter.h"

#include "frame/Hub.h"

namespace lotmerge::app {

template <typename C>
void HubEventCounter::Watch(std::string_view name, C& channel) {
    const std::size_t index = _channels.size();
    // The slot exists before the subscription, and the callback holds its index, which stays valid
    // if the vector reallocates.
    _channels.push_back({name, 0});
    // The callback's argument type follows the channel; the count is all that matters here.
    _subs.Add(channel.Subscribe([this, index](const auto&) { ++_channels[index].raised; }));
}

HubEventCounter::HubEventCounter() {
    using SignalsFramework::Hub;
    _channels.reserve(25);
#define LOTMERGE_WATCH(channel) Watch(#channel, Hub::channel);
    LOTMERGE_HUB_CHANNELS(LOTMERGE_WATCH)
#undef LOTMERGE_WATCH
}

HubEventCounter::~HubEventCounter() {
    // The callbacks capture `this`, so they must be gone before the counts are.
    _subs.Dispose();
}

const std::vector<std::string_view>& HubEventCounter::Names() {
#define LOTMERGE_NAME(channel) #channel,
    static const std::vector<std::string_view> names{LOTMERGE_HUB_CHANNELS(LOTMERGE_NAME)};
#undef LOTMERGE_NAME
    return names;
}

bool HubEventCounter::IsChannel(std::string_view name) {
    for (std::string_view n : Names())
        if (n == name) return true;
    return false;
}

std::uint64_t HubEventCounter::Count(std::string_view name) const {
    for (const Channel& c : _channels)
        if (c.name == name) return c.raised;
    return 0;
}

}  // namespace lotmerge::app
