/*
 * Turns game signals into analytics events and offers each event to all configured senders in list
 * order. Level generation stores the level's metadata and start time, and progress signals keep
 * the latest fraction; completion or failure then combines these into the finish event. Loading a
 * level sends nothing and only raises the session counters in the profile. Events are counted
 * before they are sent, so the counts tell what was raised, not what was delivered.
 */
#include "feedback/AnalyticsTracker.h"

#include <cmath>
#include <exception>
#include <stdexcept>

#include "content/records/LevelData.h"
#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "ui/StringCache.h"

namespace lotmerge::Analytics {

using Profile::PlayerProfile;
using SignalsFramework::Hub;

namespace {

// An unknown name gives the size of the list, one past the last valid index. EventsSent checks for
// that, while the Send methods index directly, so the names they pass must be listed in
// EventNames.
std::size_t CountIndex(std::string_view name) {
    for (std::size_t i = 0; i < AnalyticsTracker::EventNames.size(); ++i)
        if (AnalyticsTracker::EventNames[i] == name) return i;
    return AnalyticsTracker::EventNames.size();
}

// Whole percent, rounded up. A fraction a rounding error above a whole percent (0.3f is
// 0.30000001) counts as that percent, not the next.
std::int64_t PercentRoundedUp(float fraction) {
    // For 0.3f this is about 30.000001; less 0.0001 it falls just under 30 and rounds up to 30.
    // 0.305f gives about 30.5 and becomes 31, and 0 stays 0.
    const double percent = static_cast<double>(fraction) * 100.0;
    return static_cast<std::int64_t>(std::ceil(percent - 1e-4));
}

}  // namespace

std::uint64_t AnalyticsTracker::EventsSent(std::string_view name) {
    const std::size_t i = CountIndex(name);
    // A name that is not listed reports 0.
    return i < _counts.size() ? _counts[i] : 0;
}

void AnalyticsTracker::Awake() {
    // The handlers capture this component, so each subscription goes into its disposables and can
    // end with it.
    Disposables().Add(Hub::LoadLevel.Subscribe([this](rx::Unit) { OnLoadLevel(); }));
    Disposables().Add(Hub::LevelGenerationCompleted.Subscribe(
        [this](const SignalsFramework::LevelMetaData& meta) {
            // The metadata and the start time are stored before sending, because SendLevelStart
            // reads the metadata and the finish event measures its play time from here.
            _levelMetaData = meta;
            _levelStartTime = engine::Time::TimeSinceStart();
            SendLevelStart();
        }));
    Disposables().Add(Hub::LevelProgressChanged.Subscribe(
        [this](const SignalsFramework::Subject<float, bool>::Data& d) {
            // Only the fraction is kept; the bool that comes with it is not used.
            _currentProgress = d.X1;
        }));
    Disposables().Add(
        Hub::LevelComplete.Subscribe([this](rx::Unit) { SendLevelFinish(WinCompletionReason); }));
    Disposables().Add(
        Hub::LevelFailed.Subscribe([this](rx::Unit) { SendLevelFinish(FailedCompletionReason); }));
    Disposables().Add(Hub::TrackRateUs.Subscribe(
        [this](const SignalsFramework::RateUsTrackData& data) { SendRateUs(data); }));
}

void AnalyticsTracker::OnLoadLevel() {
    const std::int32_t total = PlayerProfile::TotalSessionsPlayed();
    // At the int32 maximum the counter stays where it is, since one more would overflow.
    if (total < INT32_MAX) PlayerProfile::SetTotalSessionsPlayed(total + 1);
    // This is a copy, so the raised count lasts only because the record is written back below.
    Data::RateUs::RateUsData rateUs = PlayerProfile::RateUsData();
    if (rateUs.RateUsSessionsPlayed < INT32_MAX) ++rateUs.RateUsSessionsPlayed;
    PlayerProfile::SetRateUsData(rateUs);
}

LevelAnalyticsData AnalyticsTracker::GatherLevelData() const {
    LevelAnalyticsData data;
    // The index counts from zero and the reported number from one, so index 0 is sent as 1.
    // Widening before the addition keeps the largest int32 index from overflowing.
    data.LevelNumber =
        UI::StringCache::GetString(static_cast<std::int64_t>(_levelMetaData.ActualLevelIndex) + 1);
    data.TotalSessionsPlayed = UI::StringCache::CachedString(PlayerProfile::TotalSessionsPlayed());
    // Without level data the name is sent empty.
    data.LevelName = _levelMetaData.LevelData ? _levelMetaData.LevelData->Name() : std::string();
    return data;
}

// Extends the level start fields with the result, so both events describe the level in the same
// way. The progress is the last fraction heard, taken when the event is gathered.
LevelAnalyticsData AnalyticsTracker::GatherFinishData(std::string_view reason) const {
    LevelAnalyticsData data = GatherLevelData();
    data.Progress = UI::StringCache::GetString(PercentRoundedUp(_currentProgress));
    data.CompletionResult = std::string(reason);
    const double seconds = engine::Time::TimeSinceStart() - _levelStartTime;
    // Unfinished seconds are dropped: 75.9 seconds are reported as 75.
    data.PlayTime = UI::StringCache::GetString(static_cast<std::int64_t>(std::trunc(seconds)));
    return data;
}

std::string AnalyticsTracker::ComponentName() const {
    return TypeName() + ":: (" + Object().Name() + ") ";
}

// Calls send for each entry and keeps a failure from reaching the remaining senders or the signal
// that raised the event. The event name is used only as a label in the log.
template <typename Send>
void AnalyticsTracker::ForEachSender(std::string_view eventName, Send&& send) {
    for (const scene::Ref<EventSenderAnalytics>& ref : _analytics) {
        // Declared outside the try so that the handlers can still describe the sender; for a null
        // entry they log an empty description.
        EventSenderAnalytics* sender = ref.Get();
        try {
            // Thrown inside the try, so a null entry is logged in the same way as a sender that
            // fails.
            if (!sender) throw std::runtime_error("the sender is missing (a null entry)");
            send(*sender);
        } catch (const std::exception& e) {
            log::Error("{}:: Failed to {} to {}. Error: {}", ComponentName(), eventName,
                       sender ? sender->Describe() : std::string(), e.what());
        } catch (...) {
            log::Error("{}:: Failed to {} to {}. Error: {}", ComponentName(), eventName,
                       sender ? sender->Describe() : std::string(), "an unknown exception");
        }
    }
}

void AnalyticsTracker::SendLevelStart() {
    // Counted once per event, however many senders there are and whether or not they succeed.
    ++_counts[CountIndex(EventSenderAnalytics::E_LevelStart)];
    // Gathered once before the loop, so all senders receive the same values.
    const LevelAnalyticsData data = GatherLevelData();
    ForEachSender("SendLevelStart", [&](EventSenderAnalytics& s) { s.SendLevelStart(data); });
}

void AnalyticsTracker::SendLevelFinish(std::string_view reason) {
    ++_counts[CountIndex(EventSenderAnalytics::E_LevelFinish)];
    // The reason is the only thing that tells a win from a failure; both count as the same event.
    const LevelAnalyticsData data = GatherFinishData(reason);
    ForEachSender("SendLevelComplete", [&](EventSenderAnalytics& s) { s.SendLevelFinish(data); });
}

void AnalyticsTracker::SendRateUs(const SignalsFramework::RateUsTrackData& data) {
    ++_counts[CountIndex(EventSenderAnalytics::E_RateUs)];
    // The data is passed on as it arrived, with no level data added.
    ForEachSender("SendRateUs", [&](EventSenderAnalytics& s) { s.SendRateUs(data); });
}

void AnalyticsTracker::ReadFields(scene::FieldReader& f) {
    // Null entries are not rejected here; ForEachSender reports them at each event.
    f.Read("analytics", _analytics);
}

}  // namespace lotmerge::Analytics

LOTMERGE_REGISTER_COMPONENT(lotmerge::Analytics::AnalyticsTracker, "AnalyticsTracker")
