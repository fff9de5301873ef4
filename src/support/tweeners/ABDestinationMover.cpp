/*
 * Tracks which end a mover heads for and finishes its run. The flags stay set after arrival, which
 * is how a mover resting at an end is told from one that was stopped.
 */
#include "support/tweeners/ABDestinationMover.h"

namespace lotmerge::Tweening {

void ABDestinationMover::Stop() {
    SetIsRunning(false);
    _aDest = false;
    _bDest = false;
    Unregister();
}

void ABDestinationMover::SetDirection(ABState state) {
    if (state == ABState::BState) {
        // A run already heading there keeps its start point and start time.
        if (!(_bDest && IsRunning())) SetDestination(state);
    } else if (state == ABState::AState) {
        if (!(_aDest && IsRunning())) SetDestination(state);
    }
    _currentState = state;
}

bool ABDestinationMover::IsReachedPreviously(ABState state) const {
    if (state == ABState::AState) return _aDest && !IsRunning();
    if (state == ABState::BState) return _bDest && !IsRunning();
    return false;
}

void ABDestinationMover::Arrive() {
    // Cleared before the destination is reported, so a run started in response is not cancelled.
    SetIsRunning(false);
    Unregister();
    ReachDestination();
}

void ABDestinationMover::ReachDestination() {
    if (_aDest)
        Reach(ABState::AState);
    else if (_bDest)
        Reach(ABState::BState);
}

}  // namespace lotmerge::Tweening
