#pragma once
// The outside analytics services the game starts: a game-analytics client, an
// install-attribution client and a social network's app-events client. Each is reached through
// a process-wide slot that holds the local form until a front end or a test plugs in another.
// The local forms talk to no service: they record what they were asked (their start, their events
// and their log lines, which they also log), so a run shows what a real client would have been
// told.

#include <map>
#include <string>
#include <vector>

namespace lotmerge::analytics {

class IGameAnalyticsClient {
public:
    virtual ~IGameAnalyticsClient() = default;
    virtual void Initialize() = 0;
};

// What the attribution client calls back with, later, from its own dispatch.
class IConversionDataListener {
public:
    virtual ~IConversionDataListener() = default;
    virtual void OnConversionDataSuccess(const std::string& data) = 0;
    virtual void OnConversionDataFail(const std::string& error) = 0;
    virtual void OnAppOpenAttribution(const std::string& data) = 0;
    virtual void OnAppOpenAttributionFailure(const std::string& error) = 0;
};

class IAttributionClient {
public:
    virtual ~IAttributionClient() = default;
    virtual void SetIsDebug(bool debug) = 0;
    // The listener is not owned and must outlive the client's use of it.
    virtual void Init(const std::string& devKey, const std::string& appId,
                      IConversionDataListener* listener) = 0;
    virtual void Start() = 0;
    virtual void SendEvent(const std::string& name,
                           const std::map<std::string, std::string>& values) = 0;
    virtual void Log(const std::string& tag, const std::string& text) = 0;
};

class ISocialAppEventsClient {
public:
    virtual ~ISocialAppEventsClient() = default;
    virtual void Init() = 0;
};

class LocalGameAnalyticsClient final : public IGameAnalyticsClient {
public:
    void Initialize() override;
    int Initializations() const { return _initializations; }

private:
    int _initializations = 0;
};

class LocalAttributionClient final : public IAttributionClient {
public:
    struct Event {
        std::string name;
        std::map<std::string, std::string> values;
    };
    void SetIsDebug(bool debug) override { _debug = debug; }
    void Init(const std::string& devKey, const std::string& appId,
              IConversionDataListener* listener) override;
    void Start() override;
    void SendEvent(const std::string& name,
                   const std::map<std::string, std::string>& values) override;
    void Log(const std::string& tag, const std::string& text) override;

    bool Debug() const { return _debug; }
    const std::string& DevKey() const { return _devKey; }
    const std::string& AppId() const { return _appId; }
    IConversionDataListener* Listener() const { return _listener; }
    int Starts() const { return _starts; }
    const std::vector<Event>& Events() const { return _events; }
    // "tag: text", in order.
    const std::vector<std::string>& LogLines() const { return _logLines; }

private:
    bool _debug = false;
    std::string _devKey;
    std::string _appId;
    IConversionDataListener* _listener = nullptr;
    int _starts = 0;
    std::vector<Event> _events;
    std::vector<std::string> _logLines;
};

class LocalSocialAppEventsClient final : public ISocialAppEventsClient {
public:
    void Init() override;
    int Initializations() const { return _initializations; }

private:
    int _initializations = 0;
};

// Not owned; nullptr goes back to the process's local form.
void SetGameAnalyticsClient(IGameAnalyticsClient* client);
void SetAttributionClient(IAttributionClient* client);
void SetSocialAppEventsClient(ISocialAppEventsClient* client);
IGameAnalyticsClient& GameAnalyticsClient();
IAttributionClient& AttributionClient();
ISocialAppEventsClient& SocialAppEventsClient();

}  // namespace lotmerge::analytics
