#pragma once
// The merge tutorial: while two buildings on the map can merge, cars stop arriving and parking
// (the car spawner and the parking system are disabled) and the finger sweeps from one to the
// other. A pick-up while such a pair exists completes it: BuildingMergeComplete is set and the
// cars resume. When the pair goes before that, the hint hides and the cars resume at once; the
// hint returns with the next pair. Enabled at creation while BuildingMergeComplete is unset;
// runs while a building stands somewhere.

#include <optional>

#include "flow/TutorialFinger.h"
#include "platform/ecs/System.h"

namespace lotmerge::Spawning {
class CarSpawnerSystem;
}
namespace lotmerge::Parking {
class ParkingSystem;
}

namespace lotmerge::Tutorials {

class TutorialMergeSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    // This tutorial holds the cars back now.
    bool PausesCars() const { return _disabledLogicPrior; }

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnStopRunning() override;

private:
    void HideAndResume();
    void SetCarLogicEnabled(bool enabled);

    ecs::EntityQuery _selectedQuery;
    ecs::EntityQuery _buildingQuery;
    Spawning::CarSpawnerSystem* _carSpawningSystem = nullptr;
    Parking::ParkingSystem* _parkingSystem = nullptr;
    bool _disabledLogicPrior = false;
    std::optional<TutorialFinger> _finger;
};

}  // namespace lotmerge::Tutorials
