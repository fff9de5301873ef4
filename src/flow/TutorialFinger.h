#pragma once
// The tutorials' access to their finger: the entity with Tutorials.TutorialData and the
// canvas's TutorialUI (the live one, see TutorialUI::Instance). Every call is a no-op when no
// finger is in the scene (a world without a canvas), so the tutorials still complete and save their
// flags.

#include <glm/vec3.hpp>

#include "platform/ecs/EntityManager.h"

namespace lotmerge::UI {
class TutorialUI;
}

namespace lotmerge::Tutorials {

// The part of a sweep done after `timeElapsed` seconds of one lasting `duration` seconds:
// above 1 or not a number gives 1 (a duration of 0 keeps the finger at the end), below 0 gives 0.
float SweepFraction(double timeElapsed, float duration);

// Seconds of one sweep: the interface setting, 1 while no settings are loaded.
float SweepDuration();

class TutorialFinger {
public:
    explicit TutorialFinger(ecs::EntityManager& em);

    UI::TutorialUI* Get() const;
    // One tick of the sweep from world point a to world point b: advances the clock by
    // `deltaSeconds`, places and shows the finger, and starts the sweep again at its end.
    void Sweep(glm::vec3 a, glm::vec3 b, float deltaSeconds);
    // Pulses the finger over world point p.
    void PulseAt(glm::vec3 p);
    void Hide();
    void StopPulseAndHide();

private:
    ecs::EntityManager* _em;
    ecs::EntityQuery _query;
};

}  // namespace lotmerge::Tutorials
