#pragma once
// Picks up, carries and drops parked cars and buildings, once per tick from the tap entities.
// A press whose sphere cast (radius DragCastRadius along the tap's ray, up to InputDepth,
// against DragMask) touches a draggable mergeable picks it: its entity gets Selected. While the
// pointer is held the object follows the ground point under the finger (a ray against
// GroundDragMask) plus ObjectOffset. The first frame without any tap releases it: Selected is
// removed and the object goes back to its resting pose. Tag changes go to the simulation-start
// buffer, so merging sees a pick from the next tick on.
//
// Dragging is allowed while the game runs or while the lobby screen is shown; when neither
// holds, anything held is put back at once.

#include <cstdint>

#include <glm/vec3.hpp>

#include "frame/components/Singletons.h"
#include "interaction/IDraggable.h"
#include "platform/ecs/System.h"
#include "platform/physics/Hits.h"
#include "platform/scene/Ref.h"

namespace lotmerge::ecs {
class EntityCommandBufferSystem;
}

namespace lotmerge::Merging {

class ObjectDragSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // The game runs, or else the lobby screen is shown.
    bool CanDragObjects() const;
    bool HasDraggable() const { return CurrentDraggable() != nullptr; }
    // The held object, or null (also once its scene object is gone).
    IMergeable* CurrentDraggable() const { return _currentDraggable.Get(); }

    // Keeps the held object only while its entity still carries Selected; puts it back when
    // dragging is not allowed.
    void HandleSelectionChange();
    // castRadius and castDistance in world units; layerMask: physics layer bits.
    void TrySelectAt(const Input::TapDownData& data, float castRadius, float castDistance,
                     physics::LayerMask layerMask);
    // Moves the held object to the ground point under the tap plus objectOffset; stays put
    // when the ray misses the ground.
    void TryDragTo(const Input::TapHeldData& data, float castDistance,
                   physics::LayerMask groundMask, glm::vec3 objectOffset);
    void Select(IMergeable& mergeable);
    void Deselect();

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    scene::Ref<IMergeable> _currentDraggable;
    physics::HitBuffer _buffer{};
    ecs::EntityCommandBufferSystem* _beginSimECBSystem = nullptr;
    ecs::EntityQuery _gameRunningQuery;
    ecs::EntityQuery _forceAllowDragQuery;
    ecs::EntityQuery _tapDownQuery;
    ecs::EntityQuery _tapHeldQuery;
};

}  // namespace lotmerge::Merging
