/*
 * Turns JSON texts held in memory into loaded records and sets up a live scene around them, so
 * level tests need no files on disk. LevelContent supplies the texts, and LevelWorld's SetUp loads
 * and publishes them, registers the templates, then creates the world, the scene and the
 * components in that order. The template texts serve twice, as content files and as entries of the
 * global template library, and both uses must keep the same paths. TearDown goes the other way,
 * because scene objects need the world and the spawner points into the published records. Tests
 * drive the spawner and call Tick when recorded entity changes should take effect.
 */
#pragma once
// A small world for the level-construction tests: content with three levels and two maps
// (made of plain map elements and one despawn point), the world, the poolers, a level spawner
// and spawning authoring, with the settings and the record lookup published.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/PublishedContent.h"
#include "content/level/LevelSpawner.h"
#include "content/level/SpawningAuthoring.h"
#include "content/loading/ContentLoader.h"
#include "content/loading/MemorySource.h"
#include "content/lookup/SceneRecordLookup.h"
#include "content/settings/Settings.h"
#include "content/settings/SettingsManager.h"
#include "flow/PlayerProfile.h"
#include "frame/CustomBootstrap.h"
#include "platform/engine/Time.h"
#include "platform/log/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Template.h"
#include "support/pooling/PoolingExt.h"
#include "support/pooling/TemplateLibrary.h"

namespace lotmerge::leveltest {

inline constexpr const char* kSpotTemplate = R"({"name": "Spot", "components": [
  {"type": "MapElement"}]})";
// Position is on the entity from the start, at zero; the despawn point's real place arrives with
// the next playback.
inline constexpr const char* kDespawnTemplate = R"({"name": "Despawn", "components": [
  {"type": "EntityBehaviour", "fields": {"components": ["HybridTransformations.Position"]}},
  {"type": "VisitorDespawnPoint"}]})";
// Pooled, but no map element: a map that names it cannot place it.
inline constexpr const char* kNotAnElementTemplate = R"({"name": "Crate", "components": [
  {"type": "PoolElement"}]})";
// Neither LevelContent nor SetUp registers this one. A test that wants pooled cars builds the
// template from the text itself.
inline constexpr const char* kCarTemplate = R"({"name": "Car", "components": [
  {"type": "PoolElement"}]})";

inline Content::MemorySource LevelContent() {
    Content::MemorySource source("content");
    source.Set("settings/game.json", R"({"carTable": "car_table"})");
    // An empty object is a valid settings file in which all fields keep their defaults.
    source.Set("settings/ui.json", "{}");
    source.Set("settings/sfx.json", "{}");
    source.Set("settings/fx.json", "{}");
    source.Set("settings/monetization.json", "{}");
    // Tier 2 has two cars on purpose: car_b can merge on to car_c, while car_b2 has no next
    // record. The weights all differ, so a mix-up between cars shows.
    source.Set("records/cars.json", R"({"cars": [
  {"id": "car_a", "tier": 1, "spawnWeight": 1.0, "nextUpgradeData": "car_b"},
  {"id": "car_b", "tier": 2, "spawnWeight": 0.75, "nextUpgradeData": "car_c"},
  {"id": "car_b2", "tier": 2, "spawnWeight": 0.5},
  {"id": "car_c", "tier": 3, "spawnWeight": 0.25}
]})");
    source.Set("records/buildings.json", R"({"buildings": [{"id": "building_a"}]})");
    // Tier 1's list also names a tier-2 car, with a list weight the pool must not use.
    source.Set("records/tiers.json", R"({
  "tierTables": [{"id": "car_table", "tiers": ["tier_1", "tier_2", "tier_3"]}],
  "entityTiers": [
    {"id": "tier_1", "spawnTier": 1, "weightedObjects": [{"record": "car_a"},
                                                         {"record": "car_b", "weight": 9}]},
    {"id": "tier_2", "spawnTier": 2, "weightedObjects": [{"record": "car_b"}, {"record": "car_b2"}]},
    {"id": "tier_3", "spawnTier": 3, "weightedObjects": [{"record": "car_c"}]},
    {"id": "shops", "weightedObjects": [{"record": "building_a"}]},
    {"id": "shops_b", "weightedObjects": [{"record": "building_a", "weight": 2}]}
  ]
})");
    // level_a leaves out its initial tier and gets the default 1; its counts 12 and 18 differ from
    // the defaults 16 and 22, so a test can tell they were read. level_b allows a single tier, 2
    // to 2. level_c starts at tier 3, outside its own range of 1 to 2, and excludes car_b2.
    source.Set("records/levels.json", R"({
  "levelList": ["level_a", "level_b", "level_c"],
  "levels": [
    {"id": "level_a", "map": "map_a", "buildingTable": "shops", "minCarSpawnTier": 1,
     "maxCarSpawnTier": 2, "carsToParkPerDayToWin": 12, "maxCarsToSpawnPerDay": 18},
    {"id": "level_b", "map": "map_b", "buildingTable": "shops_b", "initialSpawnTier": 1,
     "minCarSpawnTier": 2, "maxCarSpawnTier": 2},
    {"id": "level_c", "map": "map_b", "buildingTable": "shops", "initialSpawnTier": 3,
     "minCarSpawnTier": 1, "maxCarSpawnTier": 2, "tiersAffectMergedCars": false,
     "excludeCarsFromSpawning": ["car_b2"]}
  ]
})");
    // map_a places three elements: the editor-only guide is left out, and the exit has no customId
    // and so carries NoId. map_b lists two but places one, since the crate comes first and cannot
    // be placed; its spot shows that the load goes on after a bad element.
    source.Set("records/maps.json", R"({"maps": [
  {"id": "map_a", "elements": [
    {"name": "spot 1", "template": "map/spot", "position": [1, 0, 2], "customId": 1},
    {"name": "spot 2", "template": "map/spot", "position": [4, 0, 2], "rotation": [0, 90, 0],
     "scale": [2, 1, 2], "customId": 2},
    {"name": "exit", "template": "map/despawn", "position": [-5, 0, 7]}
  ],
  "editorOnlyElements": [{"name": "guide", "template": "map/spot", "position": [9, 9, 9]}]},
  {"id": "map_b", "elements": [
    {"name": "crate", "template": "map/crate"},
    {"name": "spot 1", "template": "map/spot", "position": [0, 0, 5], "customId": 1}
  ]}
]})");
    source.Set("templates/map/spot.json", kSpotTemplate);
    source.Set("templates/map/despawn.json", kDespawnTemplate);
    source.Set("templates/map/crate.json", kNotAnElementTemplate);
    return source;
}

// The raw pointers refer to components owned by the scene and are valid from the end of SetUp
// until TearDown resets it.
class LevelWorld : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        loaded =
            std::make_unique<Content::LoadResult>(Content::ContentLoader::Load(LevelContent()));
        std::string lines;
        for (const std::string& l : loaded->Report.Lines())
            lines += "\n" + l;
        // A failed ASSERT here skips the test body but TearDown still runs, so its resets must
        // cope with members that were never filled.
        ASSERT_TRUE(loaded->Ok()) << lines;
        // The records move out of the load result here. From now on they are reached through
        // Content(), not through loaded.
        published = std::make_unique<Content::PublishedContent>(std::move(loaded->Records));
        const Content::ContentSet& content = published->Set();

        auto& library = Templates::TemplateLibrary::Global();
        library.Put("map/spot", scene::Template::FromText(kSpotTemplate, "spot"));
        library.Put("map/despawn", scene::Template::FromText(kDespawnTemplate, "despawn"));
        library.Put("map/crate", scene::Template::FromText(kNotAnElementTemplate, "crate"));

        EntitiesExt::CustomBootstrap bootstrap;
        bootstrap.SetLoadProfile(false);
        bootstrap.Initialize(EntitiesExt::CustomBootstrap::kWorldName);
        // The bootstrap is a local object, so the world is taken out of it to live as long as the
        // fixture.
        world = bootstrap.TakeWorld();
        scene = std::make_unique<scene::Scene>();
        generic = &scene->CreateObject("pooler").AddComponent<Pooling::GenericPooler>();
        autoPooler = &scene->CreateObject("auto pooler").AddComponent<Pooling::AutoPooler>();
        spawner = &scene->CreateObject("level spawner").AddComponent<Levels::LevelSpawner>();
        // No level is built yet. That happens when a test calls LoadLevel or raises its signal, or
        // at the first scene update.
        spawner->SetLevelList(&content.LevelList());
        authoring = &scene->CreateObject("spawning").AddComponent<Levels::SpawningAuthoring>();

        // The profile is static and keeps what an earlier test wrote. Day 0 is below the three
        // levels, so validation picks index 0.
        Profile::PlayerProfile::SetProgressDay(0);
        Profile::PlayerProfile::SetCurrentLevel(0);
    }
    void TearDown() override {
        scene.reset();  // scene objects release their entities while the world exists
        world.reset();
        published.reset();
        Templates::TemplateLibrary::Global().Clear();
    }
    // Advances the clock before the systems run, so they see the new frame's time. The scene is
    // not updated, so a Tick alone does not start the first level.
    void Tick() {
        engine::Time::BeginFrame(1.0f / 60.0f);
        world->Update();
    }
    const Content::ContentSet& Content() const { return published->Set(); }
    // Counts in level-list order, 0 to 2 for this content; at() rejects anything beyond.
    const Levels::LevelData& Level(std::size_t i) const {
        return *Content().LevelList().AllLevels().at(i);
    }
    const Cars::CarData* Car(const char* id) const { return Content().Find<Cars::CarData>(id); }
    // A template that nothing has asked for has no pool yet, which counts as 0. Only the generic
    // pooler is searched, so objects taken through AutoPool do not show up here.
    std::size_t InUse(const char* templatePath) const {
        const auto tmpl = Templates::TemplateLibrary::Global().Get(templatePath);
        const Pooling::GenericPool* pool = generic->FindPool(tmpl.get());
        return pool ? pool->InUseElements.Size() : 0;
    }

    std::unique_ptr<Content::LoadResult> loaded;
    std::unique_ptr<Content::PublishedContent> published;
    std::unique_ptr<ecs::World> world;
    std::unique_ptr<scene::Scene> scene;
    Pooling::GenericPooler* generic = nullptr;
    Pooling::AutoPooler* autoPooler = nullptr;
    Levels::LevelSpawner* spawner = nullptr;
    Levels::SpawningAuthoring* authoring = nullptr;
};

}  // namespace lotmerge::leveltest
