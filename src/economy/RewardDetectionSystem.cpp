#include "economy/RewardDetectionSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Rewards {

void RewardDetectionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::Rewards

LOTMERGE_REGISTER_SYSTEM(lotmerge::Rewards::RewardDetectionSystem);
