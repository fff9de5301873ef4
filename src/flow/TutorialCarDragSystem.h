#pragma once
// The drag tutorial: while the level's two tutorial cars stand parked and the player has never
// picked anything up, the finger sweeps from the first to the second. The first pick-up of
// anything completes it: the cars lose their tutorial tag (next frame), the finger hides,
// CarDragComplete is set and the purchase tutorial takes over. Enabled at creation only while
// CarDragComplete is unset; runs only while tutorial cars exist.

#include <optional>

#include "flow/TutorialFinger.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}

namespace lotmerge::Tutorials {

class TutorialBuildingPurchaseSystem;

class TutorialCarDragSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    ecs::EntityQuery _selectedQuery;
    ecs::EntityQuery _tutorialElementsQuery;
    EntitiesExt::NextFrameEntityCommandBufferSystem* _nextFrameECBSystem = nullptr;
    TutorialBuildingPurchaseSystem* _nextTutorialSystem = nullptr;
    std::optional<TutorialFinger> _finger;
};

}  // namespace lotmerge::Tutorials
