/*
 * Samples the pointer, the depth setting and the camera once per update, then records the removal
 * of the old tap entities and the creation of new ones into one command buffer. Nothing changes in
 * the world during OnUpdate itself; readers see the taps after the buffer has played back.
 */
#include "interaction/InputSystem.h"

#include "content/settings/GameSettings.h"
#include "content/settings/Settings.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/World.h"
#include "platform/input/Pointer.h"
#include "platform/input/Screen.h"
#include "platform/render/Render.h"

namespace lotmerge::Input {

void InputSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeginFrameGroup>();
    d.AlwaysUpdate();
}

void InputSystem::OnCreate() {
    auto& em = EntityManager();
    _tapDownQuery = GetEntityQuery(ecs::QueryDesc().All<TapDownData>());
    _tapHeldQuery = GetEntityQuery(ecs::QueryDesc().All<TapHeldData>());
    _tapDownArch = em.CreateArchetype<TapDownData>();
    _tapHeldArch = em.CreateArchetype<TapHeldData>();
    _cameraQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<ecs::Managed<render::Camera>>());
    _ecbSystem = &GetWorld().GetOrCreateSystem<EntitiesExt::NextFrameEntityCommandBufferSystem>();
}

void InputSystem::OnUpdate() {
    render::Camera* camera = nullptr;
    ecs::Entity cameraEntity;
    if (_cameraQuery.TryGetSingletonEntity(cameraEntity))
        camera = EntityManager().GetManagedComponent<render::Camera>(cameraEntity);

    auto& ecb = _ecbSystem->CreateCommandBuffer();
    // Recorded ahead of the creations below, so the old taps are cleared first and the new ones
    // are not caught by the same queries.
    ecb.DestroyEntitiesForQuery(_tapDownQuery);
    ecb.DestroyEntitiesForQuery(_tapHeldQuery);

    const glm::vec2 xy = input::Pointer::Position();
    const auto* settings = RuntimeSettings::Settings::GameSettings();
    const float depth = settings ? settings->InputDepth() : kDefaultInputDepth;
    const glm::vec3 inputPos(xy.x, xy.y, depth);
    // Without a camera the ray keeps its zero origin and direction, yet the tap is still published
    // with its screen position.
    Ray ray;
    if (camera) {
        const input::Ray r = camera->ScreenPointToRay(xy, input::Screen::Size());
        ray = {r.origin, r.direction};
    }
    // This check and the next are independent: a press that is also reported as held yields both
    // entities in the same tick, with equal position and ray.
    if (input::Pointer::PressedThisFrame()) {
        const ecs::Entity e = ecb.CreateEntity(_tapDownArch);
        ecb.SetComponent(e, TapDownData{inputPos, ray});
    }
    if (input::Pointer::Held()) {
        const ecs::Entity e = ecb.CreateEntity(_tapHeldArch);
        ecb.SetComponent(e, TapHeldData{inputPos, ray});
    }
}

}  // namespace lotmerge::Input

LOTMERGE_REGISTER_SYSTEM(lotmerge::Input::InputSystem);
