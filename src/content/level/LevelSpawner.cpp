/*
 * Replaces the running level whenever the LoadLevel signal fires: it brings the stored level index
 * into range, hands the old map's elements back, takes new ones from the generic pooler, and
 * announces the level through an entity in the ECS world and through hub signals. Awake subscribes
 * to the signal and Start fires it for the first time, so the level list must have been set by
 * ReadFields before then. Between loads it keeps the placed elements, to retire them, and the last
 * announcement, to reuse it if it is still pending.
 */
#include "content/level/LevelSpawner.h"

#include <exception>
#include <string>

#include "content/ContentSet.h"
#include "content/LoadedContent.h"
#include "content/records/LevelData.h"
#include "content/records/LevelList.h"
#include "content/records/MapData.h"
#include "flow/PlayerProfile.h"
#include "frame/ArchetypeLookup.h"
#include "frame/Hub.h"
#include "frame/HubSignalExt.h"
#include "frame/components/Singletons.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/physics/SceneColliders.h"
#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "support/pooling/PoolingExt.h"
#include "support/pooling/TemplateLibrary.h"

namespace lotmerge::Levels {

namespace {

using SignalsFramework::Hub;
using SignalsFramework::SignalExt;

constexpr const char* kLevelChangedName = "GM.LevelChangedData";

}  // namespace

// Starts with an archetype of just the level-changed component, so the field that replaces it may
// be left out.
LevelSpawner::LevelSpawner()
    : _levelChangedArch(EntitiesExt::SerializedArchetype::FromNames({kLevelChangedName})) {
    _currentElements.reserve(InitialElementCapacity);
}

void LevelSpawner::ReadFields(scene::FieldReader& fields) {
    const Content::ContentSet* content = Content::LoadedContent::Current();
    std::string listName;
    if (fields.Read("levelList", listName)) {
        // The comparison after this one uses the content pointer, so it relies on Fail not
        // returning.
        if (!content) fields.Fail("levelList", "names a level list, but no content is loaded");
        if (listName != content->LevelList().Name())
            fields.Fail("levelList", fmt::format("names no level list of the content (its list is "
                                                 "'{}')",
                                                 content->LevelList().Name()));
    }
    // The list comes from the loaded content even when the field is absent; the written name only
    // serves as a check against it.
    if (content) _levelList = &content->LevelList();

    std::vector<std::string> names;
    if (fields.Read("levelChangedArchetype", names)) {
        bool hasData = false;
        for (const std::string& n : names) {
            if (!EntitiesExt::ArchetypeLookup::IsKnownComponentName(n))
                fields.Fail("levelChangedArchetype", "names no component type '" + n + "'");
            hasData = hasData || n == kLevelChangedName;
        }
        if (!hasData)
            fields.Fail(
                "levelChangedArchetype",
                fmt::format("must hold {}, which the level is announced with", kLevelChangedName));
        _levelChangedArch = EntitiesExt::SerializedArchetype::FromNames(std::move(names));
    }
}

void LevelSpawner::Awake() {
    Disposables().Add(Hub::LoadLevel.Subscribe([this](rx::Unit) { OnLoadLevel(); }));
    // Only the progress day moves here. The level index follows at the next load, when
    // ValidateLevelIndex derives it from the day.
    Disposables().Add(Hub::DayComplete.Subscribe([](rx::Unit) {
        Profile::PlayerProfile::SetProgressDay(Profile::PlayerProfile::ProgressDay() + 1);
    }));
}

void LevelSpawner::Start() {
    SignalExt::Fire(Hub::LoadLevel);
}

// Points the world, entity manager and command buffer system at the current default world. On
// false they keep their former values, so the caller must not use them.
bool LevelSpawner::BindWorld() {
    ecs::World* world = ecs::World::DefaultGameObjectInjectionWorld();
    if (!world) return false;
    // Looked up on every use: worlds come and go (tests, restarts), a lookup is cheap.
    _world = world;
    _entityManager = &world->EntityManager();
    _beginFrameECBSystem =
        &world->GetOrCreateSystem<EntitiesExt::BeginFrameEntityCommandBufferSystem>();
    return true;
}

// With 5 levels and progress day 2, the level becomes 2 whatever was stored. From day 5 on the
// stored level is kept if valid, a stored 7 is brought down to 4, and a negative one is replaced
// by a random pick from 0 to 4.
void LevelSpawner::ValidateLevelIndex(std::int32_t levelCount) {
    using Profile::PlayerProfile;
    if (levelCount <= 0) return;  // nothing to keep it in: the load reports the empty list
    std::int32_t level = PlayerProfile::CurrentLevel();
    if (level >= levelCount) {
        level = levelCount - 1;
        PlayerProfile::SetCurrentLevel(level);
    }
    if (PlayerProfile::ProgressDay() < levelCount) {
        PlayerProfile::SetCurrentLevel(PlayerProfile::ProgressDay());
        return;
    }
    // A completed level stores -1; any other negative value (a damaged save) is treated the
    // same, since it names no level and would leave the game without one.
    if (level < 0) PlayerProfile::SetCurrentLevel(random::Range(0, levelCount));
}

void LevelSpawner::OnLoadLevel() {
    if (!_levelList) {
        log::Error("LevelSpawner:: '{}' has no level list", Object().Path());
        return;
    }
    ValidateLevelIndex(static_cast<std::int32_t>(_levelList->AllLevels().size()));
    // Read again from the profile, because the validation stores its result there.
    LoadLevel(Profile::PlayerProfile::CurrentLevel());
}

// True means the entry named a level and the signals went out. A level without a map, or elements
// that could not be placed, are only logged.
bool LevelSpawner::LoadLevel(std::int32_t index) {
    const std::size_t count = _levelList ? _levelList->AllLevels().size() : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= count) {
        log::Error("LevelSpawner:: Level index {} is outside the level list ({} levels)", index,
                   count);
        return false;
    }
    const LevelData* level = _levelList->AllLevels()[static_cast<std::size_t>(index)];
    if (!level) {
        log::Error("LevelSpawner:: Level list entry {} names no level", index);
        return false;
    }
    // All checks on the index lie above this line, so a bad index leaves the current level
    // standing.
    _currentLevelData = level;
    RetireCurrentMap();
    SignalExt::Fire(Hub::Cleanup);
    PlaceMap(*level);
    // The map's colliders are all placed now: one rebuild gives the broad phase a good tree.
    physics::Physics::SyncTransforms();
    physics::Physics::World().OptimizeBroadPhase();
    RecordLevelChanged(*level);
    // Sent after the colliders are in place and the entity is recorded, so listeners find the new
    // map already built.
    Hub::GenerateLevel.OnNext(level);
    Hub::LevelGenerationCompleted.OnNext({index, level});
    return true;
}

void LevelSpawner::RetireCurrentMap() {
    for (const scene::Ref<MapElement>& element : _currentElements)
        if (MapElement* e = element.Get()) e->Decommission();
    _currentElements.clear();
    // Takes back what is still in use beyond the elements tracked here, before the new map draws
    // from the pool.
    Pooling::PoolingExt::ForceDecommissionAll();
}

void LevelSpawner::PlaceMap(const LevelData& level) {
    const MapData* map = level.Map();
    if (!map) {
        log::Error("LevelSpawner:: Level '{}' has no map", level.StringId());
        return;
    }
    Pooling::GenericPooler* pooler = Pooling::PoolingExt::GenericPoolerInstance();
    if (!pooler) {
        log::Error("LevelSpawner:: No generic pooler to place map '{}' from", map->StringId());
        return;
    }
    const std::vector<MapElementData>& elements = map->Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const MapElementData& data = elements[i];
        const auto tmpl = Templates::TemplateLibrary::Global().Get(data.Template.Path);
        Pooling::IGenericPoolElement* pooled = tmpl ? pooler->TakeElement(tmpl) : nullptr;
        // A cast of null gives null, so an unknown template, a pooler with nothing to give and an
        // element of the wrong kind all end in the same branch, and the rest of the map is still
        // placed.
        auto* element = dynamic_cast<MapElement*>(pooled);
        if (!element) {
            // Handed out but unusable: give it straight back rather than leak it in use.
            if (pooled) pooled->Decommission();
            log::Error("LevelSpawner:: Map '{}' {}: template '{}' gives no map element",
                       map->StringId(), ElementLabel(data, i), data.Template.Path);
            continue;
        }
        element->SetTRS(data.Position, data.Rotation, data.Scale);
        element->SetCustomId(data.CustomId);
        _currentElements.emplace_back(*element);
    }
}

void LevelSpawner::RecordLevelChanged(const LevelData& level) {
    if (!BindWorld()) {
        log::Error("LevelSpawner:: No world to announce level '{}' in", level.StringId());
        return;
    }
    try {
        // Two level-changed entities in one tick would leave the level's systems without a
        // singleton to set the level up from: a load whose predecessor's entity has not been
        // played back yet retargets that entity.
        if (_markerBuffer && _beginFrameECBSystem->PendingBatch() == _markerBatch) {
            _markerBuffer->SetComponent(_marker, level.AsLevelChangeData());
            return;
        }
        const ecs::Archetype archetype = _levelChangedArch.AsArchetype(*_entityManager);
        ecs::EntityCommandBuffer& buffer = _beginFrameECBSystem->CreateCommandBuffer();
        const ecs::Entity entity = buffer.CreateEntity(archetype);
        buffer.SetComponent(entity, level.AsLevelChangeData());
        // Remembered only after the commands above have succeeded, so an exception there leaves
        // the previous marker as it was.
        _markerBuffer = &buffer;
        _marker = entity;
        _markerBatch = _beginFrameECBSystem->PendingBatch();
    } catch (const std::exception& ex) {
        log::Error("LevelSpawner:: Cannot announce level '{}': {}", level.StringId(), ex.what());
    }
}

}  // namespace lotmerge::Levels

LOTMERGE_REGISTER_COMPONENT(lotmerge::Levels::LevelSpawner, "LevelSpawner");
