#pragma once
// The start-up components of the outside analytics clients (platform/analytics): each starts
// its client once, on the main thread; the attribution one also hears the client's
// conversion-data callbacks, which only log and send one in-app event.

#include <string>

#include "platform/analytics/Clients.h"
#include "platform/scene/Component.h"

namespace lotmerge::Analytics {

class AnalyticsServiceIntegration : public scene::Component {
protected:
    void Start() override;
};

// Started by the engine's start-up hook once the application has loaded, not by a scene
// object.
class SocialAppEventsIntegration {
public:
    SocialAppEventsIntegration() = delete;
    static void InitOnLoad();
};

class AttributionIntegration : public scene::Component, public analytics::IConversionDataListener {
public:
    static constexpr const char* IntegrationEvent = "af_integration_success";

    void ReadFields(scene::FieldReader& f) override;

    void OnConversionDataSuccess(const std::string& data) override;
    void OnConversionDataFail(const std::string& error) override;
    void OnAppOpenAttribution(const std::string& data) override;
    void OnAppOpenAttributionFailure(const std::string& error) override;

protected:
    void Start() override;

private:
    std::string _devKey;
    std::string _appleID;
    bool isDebug = false;
};

}  // namespace lotmerge::Analytics
