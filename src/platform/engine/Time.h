#pragma once
// The engine's frame clock: frame delta, time since start and frame count, advanced once per
// frame by the engine loop. A headless run advances it by a fixed delta.

#include <cstdint>

namespace lotmerge::engine {

class Time {
public:
    // Seconds the last frame took (as the loop measured it or its fixed delta).
    static float DeltaTime() { return _deltaTime; }
    // Seconds since the engine started.
    static double TimeSinceStart() { return _timeSinceStart; }
    // Frames begun since start-up; 0 before the first frame.
    static std::int32_t FrameCount() { return _frameCount; }

    // Starts a new frame of the given length (the engine loop and tests call this).
    static void BeginFrame(float deltaSeconds) {
        _deltaTime = deltaSeconds;
        _timeSinceStart += deltaSeconds;
        ++_frameCount;
    }
    static void Reset() {
        _deltaTime = 0.0f;
        _timeSinceStart = 0.0;
        _frameCount = 0;
    }

private:
    static inline float _deltaTime = 0.0f;
    static inline double _timeSinceStart = 0.0;
    static inline std::int32_t _frameCount = 0;
};

}  // namespace lotmerge::engine
