#pragma once
// Turns the primary pointer into entities once per tick: a tap-down entity in the frame the
// pointer goes down and a tap-held entity in every frame it is down, each with the screen
// position (z = the InputDepth setting) and the camera's ray through it. Both are recorded
// into the next-frame buffer, which plays back later in the same tick, together with the
// destruction of the previous frame's ones.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::Input {

class InputSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);
    static constexpr float kDefaultInputDepth = 150.0f;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _tapDownQuery;
    ecs::EntityQuery _tapHeldQuery;
    ecs::Archetype _tapDownArch;
    ecs::Archetype _tapHeldArch;
    ecs::EntityQuery _cameraQuery;
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
};

}  // namespace lotmerge::Input
