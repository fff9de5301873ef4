#pragma once
// What the three movers share: the destination a run heads for (`_aDest` or `_bDest`, both
// clear once stopped) and how a run ends there.

#include "support/tweeners/ABTweener.h"

namespace lotmerge::Tweening {

class ABDestinationMover : public ABStateTweener {
public:
    // Not running, no destination, out of the loop.
    void Stop() override;
    // Heads for `state` (unless already heading there) without registering; only sets the
    // state for other values.
    void SetDirection(ABState state);
    // That destination is set and the mover has stopped.
    bool IsReachedPreviously(ABState state) const;

protected:
    // Sets the flags and whatever the run needs to get to `state`.
    virtual void SetDestination(ABState state) = 0;
    void SetDestinationFlags(ABState state) {
        _aDest = state == ABState::AState;
        _bDest = state == ABState::BState;
    }
    // The run is over: not running, out of the loop, then the destination is reached.
    void Arrive();
    void ReachDestination();

    bool _aDest = false, _bDest = false;
};

}  // namespace lotmerge::Tweening
