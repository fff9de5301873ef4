#pragma once
// One car tier: speeds, the reward it pays, its weight in spawn draws, its look, and the car
// one tier up that two of it merge into (none for the top tier).

#include <cstdint>
#include <string>

#include "content/AssetRefs.h"
#include "content/IdentifiedRecord.h"
#include "content/records/IMergeDataHandler.h"
#include "platform/ecs/Entity.h"

namespace lotmerge::ecs {
class EntityCommandBuffer;
}
namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::Cars {

class CarData : public Content::IdentifiedRecord, public Merging::IMergeDataHandler {
public:
    explicit CarData(std::string id);

    float LineMoveSpeed() const { return _lineMoveSpeed; }        // world units per second
    float ParkingMoveSpeed() const { return _parkingMoveSpeed; }  // world units per second
    float RotationSpeed() const { return _rotationSpeed; }        // radians per second
    std::int32_t Reward() const { return _reward; }               // coins
    std::int32_t Tier() const { return _tier; }
    float SpawnWeight() const { return _spawnWeight; }
    const Content::TemplateRef& ModelTemplate() const { return _modelTemplate; }
    const Content::TemplateRef& MergeVFX() const { return _mergeVFX; }
    const CarData* NextUpgradeData() const { return _nextUpgradeData; }

    // Resource id of the next tier, -1 for the top tier.
    std::int32_t NextUpgradeDataId() const override;
    // This record is the tier the merge produces: the partner car keeps its place and its
    // spot, takes this tier's model, DataId and MergeData, pulses, and the merge effect and
    // MergedCar are raised.
    bool ApplyMergeFor(Merging::MergeTarget& mergeFrom,
                       Merging::MergeTarget& mergeTarget) const override;

    // Records a set of DataId (this record's id and resource id).
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& commands) const;
    // Records the components of a car entering its line, in a fixed order.
    void AddLineComponents(ecs::Entity entity, ecs::EntityCommandBuffer& commands) const;

private:
    friend class Content::RecordReader;

    float _lineMoveSpeed = 8.0f;     // [Units: wu/s] [Limit: >0] along the car line
    float _parkingMoveSpeed = 4.0f;  // [Units: wu/s] [Limit: >0] driving to a spot
    float _rotationSpeed = 1.0f;     // [Units: rad/s] [Limit: >0] turning rate
    std::int32_t _reward = 5;        // [Units: coins] [Limit: >=0]
    std::int32_t _tier = 0;          // [Limit: 0..999]
    float _spawnWeight = 0.7f;       // [Limit: >=0] relative to the pool's other weights
    Content::TemplateRef _modelTemplate;
    Content::TemplateRef _mergeVFX;
    const CarData* _nextUpgradeData = nullptr;
};

}  // namespace lotmerge::Cars
