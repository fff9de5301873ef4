#include "economy/RewardUISystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::Rewards {
class RewardDetectionSystem;
}
namespace lotmerge::UpdateSys {
class UpdateSystem;
}

namespace lotmerge::Rewards {

void RewardUISystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<Rewards::RewardDetectionSystem>();
    d.UpdateAfter<UpdateSys::UpdateSystem>();
}

}  // namespace lotmerge::Rewards

LOTMERGE_REGISTER_SYSTEM(lotmerge::Rewards::RewardUISystem);
