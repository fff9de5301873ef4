#pragma once
// Short-lived singletons that announce a new level or day, carry the current touch, and drive
// the tutorial hint.

#include <glm/vec3.hpp>

#include <cstdint>

namespace lotmerge::GM {

// Lives one tick after a level load: the level's resource id and its per-day car counts.
struct LevelChangedData {
    std::int32_t LevelId = 0;
    std::int32_t MaxCarsToSpawn = 0;
    std::int32_t CarsToParkToWin = 0;
};

// Lives one tick: a new day begins.
struct DayChangedData {};

}  // namespace lotmerge::GM

namespace lotmerge::Input {

// A camera ray in world space.
struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f};
};

// A touch began this tick: screen position (x, y in pixels, z the input depth from settings)
// and the camera ray through it.
struct TapDownData {
    glm::vec3 InputPos{0.0f};
    Ray ScreenRay;
};

// A touch is held this tick; same fields as TapDownData.
struct TapHeldData {
    glm::vec3 InputPos{0.0f};
    Ray ScreenRay;
};

}  // namespace lotmerge::Input

namespace lotmerge::Tutorials {

// Seconds since the tutorial hint started; drives the hint's finger animation.
struct TutorialData {
    double TimeElapsed = 0.0;
};

// A car placed for the tutorial.
struct TutorialElement {};

}  // namespace lotmerge::Tutorials
