/*
 * Turns a partner car into this tier when two cars merge, and records a car's components into a
 * command buffer from this record's values.
 */
#include "content/records/CarData.h"

#include <utility>

#include "frame/Hub.h"
#include "frame/components/Identity.h"
#include "frame/components/Movement.h"
#include "frame/components/Rewards.h"
#include "interaction/MergeTarget.h"
#include "platform/ecs/CommandBuffer.h"

namespace lotmerge::Cars {

CarData::CarData(std::string id) : IdentifiedRecord(std::move(id)) {}

std::int32_t CarData::NextUpgradeDataId() const {
    // Gives the id of the linked tier, or -1 when no link is set, so callers must test for -1
    // before looking the id up.
    return _nextUpgradeData != nullptr ? _nextUpgradeData->ResourceId() : -1;
}

// The held car is ignored, since this record is already the tier being produced and only the
// partner changes. There is no failing path: the result is true in every case.
bool CarData::ApplyMergeFor(Merging::MergeTarget&, Merging::MergeTarget& mergeTarget) const {
    using SignalsFramework::Hub;
    mergeTarget.ReplaceModelWith(_modelTemplate.Asset);
    mergeTarget.SetupData(*this);
    mergeTarget.DoScaleAnim();
    Hub::RequestVFX.OnNext({_mergeVFX.Asset, mergeTarget.Position()});
    // Carries the tier produced, not the tier of the two cars that were merged.
    Hub::MergedCar.OnNext(this);
    return true;
}

void CarData::SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& commands) const {
    commands.SetComponent(entity, Merging::DataId{Id(), ResourceId()});
}

void CarData::AddLineComponents(ecs::Entity entity, ecs::EntityCommandBuffer& commands) const {
    // The current speed starts as the line speed, and both fixed speeds are added beside it: by
    // default 8 now, 8 for the line and 4 for parking.
    commands.AddComponent(entity, Movement::MoveSpeed{_lineMoveSpeed});
    commands.AddComponent(entity, Movement::RotationSpeed{_rotationSpeed});
    commands.AddComponent(entity, Rewards::RewardData{false, _reward});
    commands.AddComponent(entity, Movement::LineMoveSpeed{_lineMoveSpeed});
    commands.AddComponent(entity, Movement::ParkingMoveSpeed{_parkingMoveSpeed});
    commands.AddComponent(entity, Movement::MovementDelay{0.0});
    commands.AddComponent(entity, Movement::DetectObstacles{false});
    commands.AddComponent<Movement::MoveUntilRoadBlock>(entity);
    commands.AddComponent<GM::Active>(entity);
}

}  // namespace lotmerge::Cars
