#pragma once
// Builds a level's map whenever LoadLevel is raised: it checks the profile's level index
// against the level list, sends the previous map and every pooled object still in use back to
// their pools, places the new map's elements from the generic pool, records the short-lived
// level-changed entity into the begin-frame buffer (one per tick: a load before the previous
// one's playback gives that entity the new level instead of a second entity) and raises Cleanup,
// GenerateLevel and LevelGenerationCompleted, in that order, all inside the one LoadLevel
// notification. It raises LoadLevel once itself when its scene starts, and counts a completed day
// into the profile's ProgressDay.
//
// Authored fields: "levelList" (the name of the content's level list, "levelList"; default:
// the loaded content's list), "levelChangedArchetype" (qualified component names of the
// level-changed entity, default ["GM.LevelChangedData"]).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "content/level/MapElement.h"
#include "frame/SerializedArchetype.h"
#include "frame/SimulationGroups.h"
#include "platform/ecs/EntityManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lotmerge::Levels {

class LevelData;
class LevelList;

class LevelSpawner : public scene::Component {
public:
    static constexpr std::size_t InitialElementCapacity = 128;

    LevelSpawner();

    void SetLevelList(const LevelList* levelList) { _levelList = levelList; }
    const LevelList* GetLevelList() const { return _levelList; }
    void SetLevelChangedArchetype(EntitiesExt::SerializedArchetype archetype) {
        _levelChangedArch = std::move(archetype);
    }

    // The placed elements of the current map, in placement order.
    const std::vector<scene::Ref<MapElement>>& CurrentElements() const { return _currentElements; }
    const LevelData* CurrentLevelData() const { return _currentLevelData; }

    // The LoadLevel reaction: validate the profile's level index, then load that level.
    void OnLoadLevel();
    // Keeps the profile's CurrentLevel inside a list of `levelCount` levels: while ProgressDay
    // is below the count the level is the one of that index; beyond it a completed level (a
    // negative index) is followed by a random one and an unfinished one is played again.
    static void ValidateLevelIndex(std::int32_t levelCount);
    // Builds level `index` of the list; false (logged, nothing changed) when it is outside.
    bool LoadLevel(std::int32_t index);

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;

private:
    bool BindWorld();
    void RetireCurrentMap();
    void PlaceMap(const LevelData& level);
    void RecordLevelChanged(const LevelData& level);

    const LevelList* _levelList = nullptr;
    EntitiesExt::SerializedArchetype _levelChangedArch;
    ecs::World* _world = nullptr;
    ecs::EntityManager* _entityManager = nullptr;
    EntitiesExt::BeginFrameEntityCommandBufferSystem* _beginFrameECBSystem = nullptr;
    // The level-changed entity recorded last, while its buffer still waits for playback.
    ecs::EntityCommandBuffer* _markerBuffer = nullptr;
    ecs::Entity _marker;
    std::uint64_t _markerBatch = 0;
    std::vector<scene::Ref<MapElement>> _currentElements;
    const LevelData* _currentLevelData = nullptr;
};

}  // namespace lotmerge::Levels
