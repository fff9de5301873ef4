#pragma once
// --until CHANNEL[:N] and --then-frames K: the run ends K frames after the frame in which the
// hub channel was raised for the N-th time. --frames still bounds the run; a run that ends
// before the channel was raised often enough says so.

#include <cstdint>
#include <string>

#include "app/RunOptions.h"

namespace lotmerge::app {

class HubEventCounter;

class RunUntil {
public:
    explicit RunUntil(const RunOptions& options)
        : _channel(options.untilChannel),
          _count(options.untilCount),
          _thenFrames(options.thenFrames) {}

    // Call once after every frame: true when the run should end with this frame.
    bool Done(const HubEventCounter* counter);
    bool Active() const { return !_channel.empty(); }
    bool Reached() const { return _reached; }
    // The line for a run that ended before the channel was raised often enough.
    std::string Shortfall(const HubEventCounter* counter, int framesRun) const;

private:
    std::string _channel;
    std::uint64_t _count = 1;
    int _thenFrames = 0;
    bool _reached = false;
    int _remaining = 0;
};

}  // namespace lotmerge::app
