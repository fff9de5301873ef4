/*
 * Implements the recording clients and the slots that choose between them and a plugged-in client.
 * A setter only swaps a pointer and a getter resolves it when called, so a reference kept by a
 * caller does not follow a later swap.
 */
#include "platform/analytics/Clients.h"

#include "platform/log/Log.h"

namespace lotmerge::analytics {

void LocalGameAnalyticsClient::Initialize() {
    ++_initializations;
}

void LocalAttributionClient::Init(const std::string& devKey, const std::string& appId,
                                  IConversionDataListener* listener) {
    _devKey = devKey;
    _appId = appId;
    // Only stored: this client does not call the listener back.
    _listener = listener;
}

void LocalAttributionClient::Start() {
    ++_starts;
}

void LocalAttributionClient::SendEvent(const std::string& name,
                                       const std::map<std::string, std::string>& values) {
    _events.push_back({name, values});
}

void LocalAttributionClient::Log(const std::string& tag, const std::string& text) {
    _logLines.push_back(tag + ": " + text);
    // The stored line keeps the text as given, while the log gets its Printable form.
    log::Info("Attribution:: {}: {}", log::Printable(tag), log::Printable(text));
}

void LocalSocialAppEventsClient::Init() {
    ++_initializations;
}

namespace {

template <typename Interface, typename Local>
struct Slot {
    Interface* current = nullptr;
    Interface& Get() {
        // Each slot type has one local client, built on the first Get even if another is plugged
        // in. It outlives swaps, so its records are still there when the slot goes back to it.
        static Local local;
        return current ? *current : local;
    }
};

Slot<IGameAnalyticsClient, LocalGameAnalyticsClient> gameAnalytics;
Slot<IAttributionClient, LocalAttributionClient> attribution;
Slot<ISocialAppEventsClient, LocalSocialAppEventsClient> socialAppEvents;

}  // namespace

void SetGameAnalyticsClient(IGameAnalyticsClient* client) {
    gameAnalytics.current = client;
}
void SetAttributionClient(IAttributionClient* client) {
    attribution.current = client;
}
void SetSocialAppEventsClient(ISocialAppEventsClient* client) {
    socialAppEvents.current = client;
}
IGameAnalyticsClient& GameAnalyticsClient() {
    return gameAnalytics.Get();
}
IAttributionClient& AttributionClient() {
    return attribution.Get();
}
ISocialAppEventsClient& SocialAppEventsClient() {
    return socialAppEvents.Get();
}

}  // namespace lotmerge::analytics
