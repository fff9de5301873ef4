/*
 * Drives the day's reward screen from hub signals: a finished day shows it, while a new level, the
 * next day or a rate-us request puts it back to state A and marks it inactive. Continuing fires
 * the signal that this screen also listens to.
 */
#include "ui/DayCompleteScreen.h"

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "platform/scene/ComponentRegistry.h"

namespace lotmerge::UI {

using Profile::PlayerProfile;
using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

void DayCompleteScreen::Awake() {
    AwakeRewardScreen();
    auto& subs = Disposables();
    subs.Add(Hub::LevelGenerationCompleted.Subscribe(
        [this](const SignalsFramework::LevelMetaData& meta) {
            TakeLevel(meta);
            // A zero-based copy that Title raises by one, so 0 reads "Day 1 completed!"; it
            // changes only here and on LoadNextDay.
            _dayIndex = PlayerProfile::ProgressDay();
            DoA();
            _isActive = false;
        }));
    subs.Add(Hub::DayComplete.Subscribe([this](const rx::Unit&) { ShowAllocateRewards(); }));
    subs.Add(Hub::LoadNextDay.Subscribe([this](const rx::Unit&) {
        DoA();
        _isActive = false;
        _dayIndex = PlayerProfile::ProgressDay();
    }));
    subs.Add(Hub::ShowRateUs.Subscribe([this](const SignalsFramework::RateUsRequest&) {
        DoA();
        _isActive = false;
    }));
}

void DayCompleteScreen::Transition() {
    // LoadNextDay must go first, so that the day is loaded before the game is announced as
    // started.
    SignalExt::Fire(Hub::LoadNextDay);
    SignalExt::Fire(Hub::GameStarted);
}

void DayCompleteScreen::ReadFields(scene::FieldReader& f) {
    ReadRewardFields(f, "dayCompleteText", "dayCompleteStr");
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::DayCompleteScreen, "DayCompleteScreen")
