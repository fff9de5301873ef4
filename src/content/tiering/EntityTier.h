#pragma once
// A weighted list of content records standing for one spawn tier: one per car tier in the car
// table, and each level's list of purchasable buildings.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "content/ContentRecord.h"
#include "content/tiering/WeightedRecord.h"

namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::Tiering {

class EntityTier : public Content::ContentRecord {
public:
    explicit EntityTier(std::string name, std::int32_t spawnTier = 0,
                        std::vector<WeightedRecord> weightedObjects = {})
        : ContentRecord(std::move(name)),
          _spawnTier(spawnTier),
          _weightedObjects(std::move(weightedObjects)) {}

    std::int32_t SpawnTier() const { return _spawnTier; }
    const std::vector<WeightedRecord>& WeightedObjects() const { return _weightedObjects; }

private:
    friend class Content::RecordReader;

    std::int32_t _spawnTier = 0;
    std::vector<WeightedRecord> _weightedObjects;
};

}  // namespace lotmerge::Tiering
