#pragma once
// Waits: pending delays (absolute world times in seconds) and the wait of a queued car.

namespace lotmerge::Timing {

// A pending delay that ends at this world time.
struct TimeDelay {
    double NextActionTime = 0.0;
};

// The delay has ended.
struct TimeDelayComplete_Tag {};

// The car has stopped in its line and must start its wait.
struct InsertWaitDelay_Tag {};

// Seconds a queued car waits before it drives off.
struct CarWaitDelay {
    float Value = 0.0f;
};

}  // namespace lotmerge::Timing
