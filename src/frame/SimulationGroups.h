#pragma once
// The game's three groups and its three command-buffer systems.
//
// Playback points: next-frame and begin-frame buffers near the start of the tick (inside
// BeginFrameGroup, next-frame first), the platform's simulation-start and simulation-end
// buffers around the root group's own systems, and the after-simulation buffer last of all.

#include "platform/ecs/CommandBufferSystem.h"
#include "platform/ecs/PlatformSystems.h"

namespace lotmerge::EntitiesExt {

class BeforeSimulationGroup final : public ecs::ComponentSystemGroup {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<ecs::SimulationGroup>({.OrderFirst = true});
    }
};

class AfterSimulationGroup final : public ecs::ComponentSystemGroup {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<ecs::SimulationGroup>({.OrderLast = true});
        d.UpdateAfter<ecs::SimulationEndCommandBufferSystem>();
    }
};

class BeginFrameGroup final : public ecs::ComponentSystemGroup {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<BeforeSimulationGroup>({.OrderFirst = true});
    }
};

// What systems record here after this point of a tick reaches the world in the next tick.
class NextFrameEntityCommandBufferSystem final : public ecs::EntityCommandBufferSystem {
public:
    static void Declare(ecs::SystemDeclaration& d) { d.UpdateInGroup<BeginFrameGroup>(); }
};

// Always has one buffer open (ECB) for scene objects and the level spawner, which record into
// it at any moment outside system updates; it is played back before every other game system.
class BeginFrameEntityCommandBufferSystem final : public ecs::EntityCommandBufferSystem {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<BeginFrameGroup>();
        d.UpdateAfter<NextFrameEntityCommandBufferSystem>();
    }
    ecs::EntityCommandBuffer& ECB() const { return *_ecb; }

protected:
    void OnCreate() override { _ecb = &CreateCommandBuffer(); }
    void OnUpdate() override {
        EntityCommandBufferSystem::OnUpdate();
        _ecb = &CreateCommandBuffer();
    }

private:
    ecs::EntityCommandBuffer* _ecb = nullptr;
};

class AfterSimulationEntityCommandBufferSystem final : public ecs::EntityCommandBufferSystem {
public:
    static void Declare(ecs::SystemDeclaration& d) {
        d.UpdateInGroup<AfterSimulationGroup>({.OrderLast = true});
    }
};

}  // namespace lotmerge::EntitiesExt
