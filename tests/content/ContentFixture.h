#pragma once
// A small, valid content set held in memory. Tests replace one file to break it, or add
// records of their own, and load it the way the game loads its folder.

#include <string>

#include "content/loading/ContentLoader.h"
#include "content/loading/MemorySource.h"

namespace lotmerge::Content::Testing {

inline MemorySource SmallContent() {
    MemorySource source("content");
    source.Set("settings/game.json", R"({
  "carTable": "car_table",
  "carMask": "mask_all", "roadBlockMask": "mask_all", "obstacleMask": "mask_all",
  "buildingMask": "mask_all", "dragMask": "mask_all", "groundDragMask": "mask_all",
  "mergeMask": "mask_all", "rewardDetectionMask": "mask_all"
})");
    source.Set("settings/ui.json", "{}");
    source.Set("settings/sfx.json", "{}");
    source.Set("settings/fx.json", "{}");
    source.Set("settings/monetization.json", "{}");
    source.Set("records/cars.json", R"({"cars": [
  {"id": "car_a", "tier": 1, "nextUpgradeData": "car_b"},
  {"id": "car_b", "tier": 2}
]})");
    source.Set("records/buildings.json", R"({"buildings": [{"id": "building_a"}]})");
    source.Set("records/tiers.json", R"({
  "tierTables": [{"id": "car_table", "tiers": ["tier_1", "tier_2"]}],
  "entityTiers": [
    {"id": "tier_1", "spawnTier": 1, "weightedObjects": [{"record": "car_a"}]},
    {"id": "tier_2", "spawnTier": 2, "weightedObjects": [{"record": "car_b"}]},
    {"id": "shops", "weightedObjects": [{"record": "building_a", "weight": 2}]}
  ]
})");
    source.Set("records/levels.json", R"({
  "levelList": ["level_a"],
  "levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
              "minCarSpawnTier": 1, "maxCarSpawnTier": 2}]
})");
    source.Set("records/maps.json", R"({"maps": [{"id": "map_a"}]})");
    // Templates: "post" is well formed, "shop" is not; only cases that refer to them use them.
    source.Set("templates/post.json", R"({"name": "post"})");
    source.Set("templates/shop.json", R"({"components": []})");
    source.Set("records/masks.json", R"({"layerMasks": [{"id": "mask_all", "mask": 4294967295}]})");
    return source;
}

}  // namespace lotmerge::Content::Testing
