#pragma once
// The contract of an analytics event sender: the adapter that forwards the tracker's three
// events to one analytics service, and the vocabulary the events are named with. A sender is a
// scene component; it initialises itself when it starts.

#include <optional>
#include <string>
#include <string_view>

#include "frame/HubPayloads.h"
#include "platform/scene/Component.h"

namespace lotmerge::Analytics {

// Every field is text; an empty optional is a field not filled (the finish-only fields in a
// start event).
struct LevelAnalyticsData {
    std::optional<std::string> LevelNumber;
    std::optional<std::string> LevelName;
    std::optional<std::string> TotalSessionsPlayed;
    std::optional<std::string> CompletionResult;
    std::optional<std::string> PlayTime;
    std::optional<std::string> Progress;
};

class EventSenderAnalytics : public scene::Component {
public:
    static constexpr std::string_view E_LevelStart = "level_start";
    static constexpr std::string_view E_LevelFinish = "level_finish";
    static constexpr std::string_view E_RateUs = "rate_us";
    static constexpr std::string_view P_LevelNumber = "level_number";
    static constexpr std::string_view P_LevelName = "level_name";
    static constexpr std::string_view P_TotalSession = "level_count";
    static constexpr std::string_view P_Result = "result";
    static constexpr std::string_view P_Time = "time";
    static constexpr std::string_view P_Progress = "progress";
    static constexpr std::string_view P_ShowReason = "show_reason";
    static constexpr std::string_view P_RateResult = "rate_result";

    virtual void Init() = 0;
    virtual void SendLevelStart(LevelAnalyticsData data) = 0;
    virtual void SendLevelFinish(LevelAnalyticsData data) = 0;
    virtual void SendRateUs(SignalsFramework::RateUsTrackData data) = 0;

    // "<object name> (<type>)", as failure lines name a sender.
    std::string Describe() const;

protected:
    void Start() override { Init(); }
};

}  // namespace lotmerge::Analytics
