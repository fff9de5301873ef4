#pragma once
// The automatic player of --bot. It plays through the same pointer a person uses: it finds what
// it wants in the world, projects it to screen pixels with the scene's camera, and presses,
// moves and releases the pointer over a few frames. Every few game seconds while a day runs it
// takes one action, trying in turn: buy a spot that is for sale when the balance allows (a
// tap), drag a building onto an equal one, drag one of two equal parked cars onto the other.
// Targets the camera does not show are passed over. While a tutorial's finger shows, the bot
// does what it shows instead, as a new player would: it taps where the finger pulses, and
// where the finger sweeps it watches one whole sweep and drags from its start to its end.
// Deterministic: the same world gives the same moves.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/ecs/Entity.h"
#include "platform/input/PointerEvents.h"

namespace lotmerge::ecs {
class World;
}
namespace lotmerge::render {
class Camera;
}

namespace lotmerge::app {

class Bot {
public:
    // Game seconds between two actions.
    static constexpr double kActionInterval = 3.0;
    // Frames of one drag: carrying from the pick to the drop, then holding over the drop.
    static constexpr int kCarryFrames = 12;
    static constexpr int kHoldFrames = 8;

    explicit Bot(input::PointerEvents& pointer) : _pointer(pointer) {}

    // One frame, in the engine's input phase before the pointer state is taken. `world` may
    // be null (before start-up or after it failed): then nothing happens.
    void Feed(ecs::World* world);

    std::size_t DragsStarted() const { return _dragsStarted; }
    std::size_t TapsMade() const { return _tapsMade; }

private:
    enum class Action { Purchase, MergeBuildings, MergeCars };
    struct Drag {
        glm::vec2 from{0.0f};
        glm::vec2 to{0.0f};
        int frame = 0;  // frames since the press
    };

    bool TryAct(ecs::World& world, const render::Camera& camera, Action action);
    bool TryPurchase(ecs::World& world, const render::Camera& camera);
    // Two parked mergeables with the same MergeData that can merge (cars: with a next tier);
    // `buildings` chooses buildings over cars.
    bool TryMerge(ecs::World& world, const render::Camera& camera, bool buildings);
    // The screen point of a world point, when the camera shows it.
    static std::optional<glm::vec2> OnScreen(const render::Camera& camera, glm::vec3 world);
    void StepDrag();
    // Follows the tutorials' finger while it shows; false when no finger shows.
    bool FollowFinger(double now);
    static glm::vec2 CanvasToScreen(glm::vec2 anchored);

    input::PointerEvents& _pointer;
    std::optional<Drag> _drag;
    double _nextActionTime = kActionInterval;
    std::size_t _nextAction = 0;  // round robin over the actions
    std::size_t _dragsStarted = 0;
    std::size_t _tapsMade = 0;
    // The sweeping finger as last seen, and how far it moved in the frame before (pixels;
    // negative until seen twice).
    struct FingerWatch {
        glm::vec2 last{0.0f};
        float step = -1.0f;
    };
    std::optional<FingerWatch> _watch;
    double _nextHintTap = 0.0;
};

}  // namespace lotmerge::app
