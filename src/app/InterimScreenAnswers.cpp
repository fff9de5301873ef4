/*
 * Turns day and level endings into the signals that carry the game on. The subscriptions only note
 * an answer and its delay; Feed counts the delay down and fires the signals, so nothing is raised
 * from inside the ending's own signal.
 */
#include "app/InterimScreenAnswers.h"

#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "frame/SystemExt.h"

namespace lotmerge::app {

using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

InterimScreenAnswers::InterimScreenAnswers() {
    _subs.push_back(Hub::DayComplete.Subscribe(
        [this](const rx::Unit&) { Schedule(Answer::NextDay, kDayContinueDelay); }));
    _subs.push_back(Hub::LevelComplete.Subscribe([this](const rx::Unit&) {
        Schedule(Answer::LoadLevel, kWinDisplayDelay + kTransitionDelay);
    }));
    _subs.push_back(Hub::LevelFailed.Subscribe(
        [this](const rx::Unit&) { Schedule(Answer::LoadLevel, kTransitionDelay); }));
}

InterimScreenAnswers::~InterimScreenAnswers() {
    EntitiesExt::SystemExt::SafeDispose(_subs);
}

// There is a single slot: a later ending replaces an answer still waiting and restarts the delay.
void InterimScreenAnswers::Schedule(Answer answer, double delaySeconds) {
    _pending = answer;
    _remaining = delaySeconds;
}

void InterimScreenAnswers::Feed(double deltaSeconds) {
    if (_pending == Answer::None) return;
    _remaining -= deltaSeconds;
    // With frames of 0.25 s, a 0.5 s delay leaves 0.25, then 0, and fires on the second call.
    if (_remaining > 0.0) return;
    const Answer due = _pending;
    // Cleared before firing, so an answer scheduled while the signals run is kept.
    _pending = Answer::None;
    switch (due) {
        case Answer::NextDay:
            SignalExt::Fire(Hub::LoadNextDay);
            SignalExt::Fire(Hub::GameStarted);
            break;
        case Answer::LoadLevel:
            SignalExt::Fire(Hub::RequestLobbyTransition);
            SignalExt::Fire(Hub::LoadLevel);
            // The lobby's Play comes in the next frame, once the new level is in the world.
            Schedule(Answer::StartLevel, 0.0);
            break;
        case Answer::StartLevel:
            SignalExt::Fire(Hub::GameStarted);
            break;
        case Answer::None:
            break;
    }
}

}  // namespace lotmerge::app
