#pragma once
// What --autostart answers while the game has no screens of its own: a completed day is
// continued as the day-complete screen's Continue will (LoadNextDay, then GameStarted, 0.5 s
// later), a won level as the win screen will (1 s to show it, 0.5 s after Continue:
// RequestLobbyTransition and LoadLevel) and a failed one as its retry will (LoadLevel); a
// rebuilt level is then started as the lobby's Play will, one frame after its load. The
// screens replace this class: delete it and its one use in GameSession.

#include <vector>

#include "platform/rx/Disposable.h"

namespace lotmerge::app {

class InterimScreenAnswers {
public:
    // Seconds the answers wait, as the screens do.
    static constexpr double kDayContinueDelay = 0.5;
    static constexpr double kWinDisplayDelay = 1.0;
    static constexpr double kTransitionDelay = 0.5;

    InterimScreenAnswers();
    ~InterimScreenAnswers();
    InterimScreenAnswers(const InterimScreenAnswers&) = delete;
    InterimScreenAnswers& operator=(const InterimScreenAnswers&) = delete;

    // Once a frame, before the tick: raises what is due after `deltaSeconds` more.
    void Feed(double deltaSeconds);

private:
    enum class Answer { None, NextDay, LoadLevel, StartLevel };

    void Schedule(Answer answer, double delaySeconds);

    std::vector<rx::DisposablePtr> _subs;
    Answer _pending = Answer::None;
    double _remaining = 0.0;
};

}  // namespace lotmerge::app
