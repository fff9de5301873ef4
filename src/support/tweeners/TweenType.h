#pragma once
// The two states of a two-state tweener, and how a tweener moves a value towards its goal.

namespace lotmerge::Tweening {

// The game's screens treat A as hidden and B as shown.
enum class ABState : int { AState = 0, BState = 1 };

// MoveTowards steps by a fixed speed per second; the others follow elapsed time.
enum class TweenType : int { MoveTowards = 0, Lerp = 1, InOutBack = 5, CustomCurve = 6 };

}  // namespace lotmerge::Tweening
