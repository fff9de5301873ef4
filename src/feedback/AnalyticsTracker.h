#pragma once
// Turns the game's events into the three analytics events (a level started; a level finished,
// "win" or "fail"; the rate-us prompt answered) and hands each to every sender of its list, in
// list order. A missing sender or one that throws is logged and skipped: it never stops the
// others or the game. It also keeps the profile's play counters: every level load is one more
// session played.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "feedback/EventSenderAnalytics.h"
#include "frame/HubPayloads.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lotmerge::Analytics {

class AnalyticsTracker : public scene::Component {
public:
    static constexpr std::string_view WinCompletionReason = "win";
    static constexpr std::string_view FailedCompletionReason = "fail";

    void ReadFields(scene::FieldReader& f) override;

    // Events handed on since the last reset, per event name (E_LevelStart, ...), for the run's
    // report; counted once per event whatever its senders did.
    static constexpr std::array<std::string_view, 3> EventNames{EventSenderAnalytics::E_LevelStart,
                                                                EventSenderAnalytics::E_LevelFinish,
                                                                EventSenderAnalytics::E_RateUs};
    static std::uint64_t EventsSent(std::string_view name);
    static void ResetCounts() { _counts.fill(0); }

    // "win" and "fail" data as the finish event gets them; public for tests.
    LevelAnalyticsData GatherLevelData() const;
    LevelAnalyticsData GatherFinishData(std::string_view reason) const;

protected:
    void Awake() override;

private:
    void OnLoadLevel();
    void SendLevelStart();
    void SendLevelFinish(std::string_view reason);
    void SendRateUs(const SignalsFramework::RateUsTrackData& data);
    // Calls `send` on every sender, containing each one's failure.
    template <typename Send>
    void ForEachSender(std::string_view eventName, Send&& send);
    std::string ComponentName() const;

    std::vector<scene::Ref<EventSenderAnalytics>> _analytics;
    float _currentProgress = 0.0f;
    double _levelStartTime = 0.0;
    SignalsFramework::LevelMetaData _levelMetaData;

    static inline std::array<std::uint64_t, EventNames.size()> _counts{};
};

}  // namespace lotmerge::Analytics
