#include "interaction/ObjectDragSystem.h"

#include "frame/ComponentLookup.h"
#include "frame/Components.h"
#include "frame/SimulationGroups.h"
#include "interaction/LobbyAccess.h"
#include "interaction/PlaySettings.h"
#include "platform/ecs/World.h"
#include "platform/physics/SceneColliders.h"

namespace lotmerge::Merging {

namespace {

// A reference that reads as empty once the mergeable's scene component is destroyed.
scene::Ref<IMergeable> RefTo(IMergeable& mergeable) {
    auto* component = dynamic_cast<scene::Component*>(&mergeable);
    if (!component) return {};
    return scene::Ref<IMergeable>(&mergeable, component->LifeToken());
}

}  // namespace

void ObjectDragSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
    d.AlwaysUpdate();
}

void ObjectDragSystem::OnCreate() {
    _beginSimECBSystem = &GetWorld().GetOrCreateSystem<ecs::SimulationStartCommandBufferSystem>();
    _gameRunningQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<GM::GameRunning>());
    _forceAllowDragQuery =
        GetEntityQuery(ecs::QueryDesc().ReadOnly<ecs::Managed<UI::LobbyScreen>, GM::Active>());
    _tapDownQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<Input::TapDownData>());
    _tapHeldQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<Input::TapHeldData>());
}

bool ObjectDragSystem::CanDragObjects() const {
    return !_gameRunningQuery.IsEmpty() || !_forceAllowDragQuery.IsEmpty();
}

void ObjectDragSystem::OnUpdate() {
    HandleSelectionChange();
    if (!CanDragObjects()) return;

    const RuntimeSettings::GameSettings& settings = PlaySettings::Game();
    bool pressed = false;
    Input::TapDownData down;
    if (_tapDownQuery.TryGetSingleton(down)) {
        TrySelectAt(down, settings.DragCastRadius(), settings.InputDepth(),
                    PlaySettings::Mask(settings.DragMask()));
        pressed = true;
    }
    Input::TapHeldData held;
    if (HasDraggable() && _tapHeldQuery.TryGetSingleton(held)) {
        TryDragTo(held, settings.InputDepth(), PlaySettings::Mask(settings.GroundDragMask()),
                  settings.ObjectOffset());
    } else if (!pressed) {
        // The release: the first frame with neither a press nor a hold.
        Deselect();
    }
}

void ObjectDragSystem::HandleSelectionChange() {
    if (!CanDragObjects()) {
        Deselect();
        return;
    }
    IMergeable* held = CurrentDraggable();
    if (!held) {
        _currentDraggable.Reset();
        return;
    }
    // Another system took the tag (a building swap) or the entity was retired after a merge:
    // forget the object without touching it.
    const ecs::Entity entity = held->Entity();
    if (entity.IsNull() || !EntityManager().HasComponent<Selected>(entity))
        _currentDraggable.Reset();
}

void ObjectDragSystem::TrySelectAt(const Input::TapDownData& data, float castRadius,
                                   float castDistance, physics::LayerMask layerMask) {
    const std::size_t hits =
        physics::Physics::SphereCast(data.ScreenRay.Origin, castRadius, data.ScreenRay.Direction,
                                     castDistance, _buffer, layerMask);
    if (hits == 0) {
        Deselect();
        return;
    }
    // The last qualifying hit in hit order is held. Only it is selected: selecting each match
    // in turn would put every earlier one back on its resting pose, and a car still on its way
    // to its spot rests where it was spawned, in its line, where it jams the cars behind it.
    IMergeable* last = nullptr;
    for (std::size_t i = 0; i < hits; ++i) {
        IMergeable* mergeable = nullptr;
        if (!EntitiesExt::ComponentLookup::TryGetPhysRef<IMergeable>(_buffer[i], mergeable))
            continue;
        if (mergeable->CanBeDragged()) last = mergeable;
    }
    if (last) Select(*last);
}

void ObjectDragSystem::TryDragTo(const Input::TapHeldData& data, float castDistance,
                                 physics::LayerMask groundMask, glm::vec3 objectOffset) {
    IMergeable* held = CurrentDraggable();
    if (!held) return;
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(data.ScreenRay.Origin, data.ScreenRay.Direction, castDistance,
                                   hit, groundMask))
        return;
    held->DragTo(hit.point + objectOffset);
}

void ObjectDragSystem::Select(IMergeable& mergeable) {
    Deselect();
    _currentDraggable = RefTo(mergeable);
    const ecs::Entity entity = mergeable.Entity();
    if (entity.IsNull()) return;
    _beginSimECBSystem->CreateCommandBuffer().AddComponent<Selected>(entity);
}

void ObjectDragSystem::Deselect() {
    if (IMergeable* held = CurrentDraggable()) {
        const ecs::Entity entity = held->Entity();
        if (!entity.IsNull()) {
            _beginSimECBSystem->CreateCommandBuffer().RemoveComponent<Selected>(entity);
            held->ResetToInitialPosRot();
        }
    }
    _currentDraggable.Reset();
}

}  // namespace lotmerge::Merging

LOTMERGE_REGISTER_SYSTEM(lotmerge::Merging::ObjectDragSystem);
