#pragma once
// Resets the day's state in the tick after LoadNextDay (while DayChangedData exists): saves the
// cars standing on the parking spots into the profile's day list, resets the level conditions'
// day count, empties the car lines' counts and, through the next-frame buffer, makes every
// car spawner active again.

#include "platform/ecs/EntityManager.h"
#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class NextFrameEntityCommandBufferSystem;
}
namespace lotmerge::Parking {
class FillParkingSpotsSystem;
}
namespace lotmerge::GM::Conditions {
class LevelConditionSystem;
}

namespace lotmerge::GM {

class ResetStateOnDayChangeSystem : public ecs::UnmanagedSystem {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    Parking::FillParkingSpotsSystem* _fillParkingSpotsSystem = nullptr;
    Conditions::LevelConditionSystem* _levelConditionSystem = nullptr;
    EntitiesExt::NextFrameEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _spawnersQuery;
    ecs::EntityQuery _linesQuery;
};

}  // namespace lotmerge::GM
