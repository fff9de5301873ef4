/*
 * Hands control to the outside analytics clients at start-up. The attribution component also
 * registers itself as the client's listener, so later results come back through its four
 * callbacks, each of which logs its text under a fixed name.
 */
#include "feedback/AnalyticsIntegrations.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"

namespace lotmerge::Analytics {

void AnalyticsServiceIntegration::Start() {
    analytics::GameAnalyticsClient().Initialize();
}

void SocialAppEventsIntegration::InitOnLoad() {
    analytics::SocialAppEventsClient().Init();
}

void AttributionIntegration::Start() {
    analytics::IAttributionClient& client = analytics::AttributionClient();
    // The debug flag, the keys and the listener are all handed over before Start, so the client
    // has them when it begins to run.
    client.SetIsDebug(isDebug);
    client.Init(_devKey, _appleID, this);
    client.Start();
}

void AttributionIntegration::OnConversionDataSuccess(const std::string& data) {
    analytics::IAttributionClient& client = analytics::AttributionClient();
    client.Log("didReceiveConversionData", data);
    // Sent without parameters, once for each successful callback; a failed conversion is only
    // logged.
    client.SendEvent(IntegrationEvent, {});
}

void AttributionIntegration::OnConversionDataFail(const std::string& error) {
    analytics::AttributionClient().Log("didReceiveConversionDataWithError", error);
}

void AttributionIntegration::OnAppOpenAttribution(const std::string& data) {
    analytics::AttributionClient().Log("onAppOpenAttribution", data);
}

void AttributionIntegration::OnAppOpenAttributionFailure(const std::string& error) {
    analytics::AttributionClient().Log("onAppOpenAttributionFailure", error);
}

// These values have to be read before Start, which passes them to the client as they are.
void AttributionIntegration::ReadFields(scene::FieldReader& f) {
    f.Read("devKey", _devKey);
    f.Read("appleID", _appleID);
    f.Read("isDebug", isDebug);
}

}  // namespace lotmerge::Analytics

LOTMERGE_REGISTER_COMPONENT(lotmerge::Analytics::AnalyticsServiceIntegration,
                            "AnalyticsServiceIntegration")
LOTMERGE_REGISTER_COMPONENT(lotmerge::Analytics::AttributionIntegration, "AttributionIntegration")
