// The game built from the shipped content the way the front ends build it: start-up loads the
// content and the main scene, the first frame builds the first level, and frames run without
// errors. Bad content stops start-up with messages that name the file and the place.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "content/ContentSet.h"
#include "content/level/LevelSpawner.h"
#include "content/records/LevelData.h"
#include "content/records/MapData.h"
#include "economy/Navigation.h"
#include "feedback/MaterialBlockLookup.h"
#include "frame/Components.h"
#include "frame/CustomBootstrap.h"
#include "frame/Hub.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/render/Render.h"
#include "platform/scene/Scene.h"
#include "platform/storage/DataFolder.h"
#include "root/GameApplication.h"
#include "support/pooling/PoolingExt.h"
#include "traffic/ParkingSpot.h"

namespace lotmerge::leveltest {
namespace {

namespace fs = std::filesystem;

// Every test here builds a real GameApplication, so the fixture gives it a private temporary
// folder. Player data goes into one subfolder and, for the tests that break something, a copy of
// the content into another. The shipped content is read in place and never edited.
class LevelStartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::SetConsoleEnabled(false);
        // The process id keeps test programs running side by side out of each other's folders.
        // Tests within one process share the path, which is why it is emptied both before and
        // after each of them.
        dataDir = fs::temp_directory_path() / ("lotmerge-startup-" + std::to_string(getpid()));
        fs::remove_all(dataDir);
        // The override must be in place before a test starts its application. The folder below it
        // was just removed, so the profile begins fresh and the first level of the list is the one
        // expected.
        storage::DataFolder::SetOverride(dataDir / "data");
    }
    void TearDown() override {
        // The override goes before the folder does, so nothing is still directed at a path that
        // has been deleted.
        storage::DataFolder::ClearOverride();
        fs::remove_all(dataDir);
    }
    // A copy of the shipped content to break.
    fs::path CopyContent() {
        const fs::path copy = dataDir / "content";
        // The recursive copy creates its target folder but not that folder's parents, so dataDir
        // has to exist first.
        fs::create_directories(dataDir);
        fs::copy(LOTMERGE_SOURCE_DIR "/content", copy, fs::copy_options::recursive);
        return copy;
    }
    // Changes the first match only. The ASSERT leaves this helper and not the calling test, so
    // when the text is missing the test goes on with an unchanged file and its own expectations
    // fail as well.
    static void Replace(const fs::path& file, const std::string& from, const std::string& to) {
        std::ifstream in(file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before the application reads it.
        std::ofstream(file, std::ios::trunc) << text;
    }
    // Puts each start-up error on its own line for failure messages and text searches; without
    // errors the result is empty.
    static std::string Joined(const GameApplication& app) {
        std::string all;
        for (const std::string& line : app.StartupErrors())
            all += line + "\n";
        return all;
    }

    fs::path dataDir;
};

TEST_F(LevelStartupTest, TheShippedGameStartsBuildsItsFirstLevelAndRunsFramesWithoutErrors) {
    engine::Engine engine;
    GameApplication app(engine);
    app.SetContentFolder(LOTMERGE_SOURCE_DIR "/content");
    // The count covers the whole process, so the test compares against this starting value and
    // errors from earlier tests do not matter.
    const std::size_t errorsBefore = log::Count(log::Level::Error);
    ASSERT_TRUE(app.Start()) << Joined(app);
    ASSERT_NE(app.Scene(), nullptr);

    // The scene starts in the frame's update phase (pools warm, the first level is built),
    // before the tick, whose begin-frame playback brings the level-changed entity.
    engine.Frame(1.0f / 60.0f);
    auto* spawner = app.Scene()->FindObjectOfType<Levels::LevelSpawner>();
    ASSERT_NE(spawner, nullptr);
    const Levels::LevelData* level = spawner->CurrentLevelData();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level, app.Content()->LevelList().AllLevels().front());  // a fresh profile
    // An element that cannot be placed is reported and left out, so equal sizes show that every
    // template of the map gave a map element.
    EXPECT_EQ(spawner->CurrentElements().size(), level->Map()->Elements().size());
    ecs::World* world = EntitiesExt::AutomaticCustomWorldBootstrap::World();
    ASSERT_NE(world, nullptr);
    // This has to be read straight after the first frame: the entity lives for one tick, and the
    // frames below would remove it.
    GM::LevelChangedData announced;
    EXPECT_TRUE(world->EntityManager().TryGetSingleton(announced));
    EXPECT_EQ(announced.LevelId, level->ResourceId());

    EXPECT_EQ(AI::Navigation::Service().GraphCount(), 2u);  // the map's car and visitor graphs

    for (int i = 0; i < 30; ++i)
        engine.Frame(1.0f / 60.0f);
    EXPECT_EQ(log::Count(log::Level::Error), errorsBefore);
    // The pre-warmed spots (28, for the largest map) served the map: none was built beyond.
    const auto* pooler = Pooling::PoolingExt::GenericPoolerInstance();
    ASSERT_NE(pooler, nullptr);
    std::size_t spotsUsed = 0;
    // The expected number comes from the map record itself, so a change to the shipped map needs
    // no change here.
    for (const Levels::MapElementData& e : level->Map()->Elements())
        spotsUsed += e.Template.Path == "map/parking_spot" ? 1 : 0;
    bool found = false;
    for (const auto& [tmpl, pool] : pooler->PoolerLibrary()) {
        // Pools are keyed by template and the template's name lacks the folder, so
        // "map/parking_spot" is found as "parking_spot".
        if (tmpl->Name() != "parking_spot") continue;
        found = true;
        EXPECT_EQ(pool->InUseElements.Size(), spotsUsed);
        // A pool that runs out builds more objects, which would raise the sum of used and free
        // spots above 28.
        EXPECT_EQ(pool->InUseElements.Size() + pool->AvailableElementsCount(), 28u);
    }
    // Without this check a missing pool would skip the expectations inside the loop and the test
    // would still pass.
    EXPECT_TRUE(found);

    // Every other level builds and runs as well.
    const auto& levels = app.Content()->LevelList().AllLevels();
    // Starts at 1 because the first frame has already built level 0. LoadLevel is called directly,
    // so the profile's stored index plays no part in which level is built.
    for (std::size_t i = 1; i < levels.size(); ++i) {
        ASSERT_TRUE(spawner->LoadLevel(static_cast<std::int32_t>(i)));
        for (int f = 0; f < 5; ++f)
            engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(spawner->CurrentElements().size(), levels[i]->Map()->Elements().size());
        // Still two after each load: the new map's graphs take the place of the previous map's and
        // do not pile up.
        EXPECT_EQ(AI::Navigation::Service().GraphCount(), 2u);
    }
    EXPECT_EQ(log::Count(log::Level::Error), errorsBefore);

    app.Stop();
    // Scene, world and pooler must all be gone after Stop. The last two are reached through static
    // accessors, so a leftover would be visible to the next game in this process.
    EXPECT_EQ(app.Scene(), nullptr);
    EXPECT_EQ(EntitiesExt::AutomaticCustomWorldBootstrap::World(), nullptr);
    EXPECT_EQ(Pooling::PoolingExt::GenericPoolerInstance(), nullptr);
}

TEST_F(LevelStartupTest, PropertyBlocksSetInAFrameReachTheirRenderersByItsEnd) {
    // The queue is reached through static calls while the engine is new in each run. A flush tied
    // only to the first engine would pass run 0 and fail run 1.
    for (int run = 0; run < 2; ++run) {  // a second game on a new engine flushes as well
        engine::Engine engine;
        GameApplication app(engine);
        app.SetContentFolder(LOTMERGE_SOURCE_DIR "/content");
        ASSERT_TRUE(app.Start()) << Joined(app);
        engine.Frame(1.0f / 60.0f);
        auto& renderer = app.Scene()->CreateObject("tinted").AddComponent<render::Renderer>();
        const auto fill = render::ShaderPropertyId("_Fill");
        // Set between two frames, so the value waits in the queue until the next frame flushes it.
        Visuals::MaterialBlockLookup::SetFloat(renderer, fill, 0.25f);
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(Visuals::MaterialBlockLookup::QueuedCount(), 0u) << run;
        // The lookup gives a pointer, so it is checked before the next line reads through it. 0.25
        // has an exact binary form, which allows the plain equality there.
        ASSERT_NE(renderer.PropertyBlock().GetFloat(fill), nullptr) << run;
        EXPECT_EQ(*renderer.PropertyBlock().GetFloat(fill), 0.25f) << run;
        app.Stop();
    }
}

TEST_F(LevelStartupTest, LoadsRaisedCloseTogetherBuildTheLastLevelWhole) {
    engine::Engine engine;
    GameApplication app(engine);
    app.SetContentFolder(LOTMERGE_SOURCE_DIR "/content");
    ASSERT_TRUE(app.Start()) << Joined(app);
    engine.Frame(1.0f / 60.0f);
    auto* spawner = app.Scene()->FindObjectOfType<Levels::LevelSpawner>();
    ASSERT_NE(spawner, nullptr);
    const Levels::LevelData* level = spawner->CurrentLevelData();
    ASSERT_NE(level, nullptr);
    ASSERT_TRUE(level->HasTutorial());  // a fresh profile's first level
    ecs::EntityManager& em = EntitiesExt::AutomaticCustomWorldBootstrap::World()->EntityManager();
    // Counts spots that carry Occupied, one for each parked car. The query is made anew on each
    // call and so sees the entities as they are then.
    auto parkedCars = [&] {
        auto query = em.CreateEntityQuery(
            ecs::QueryDesc().All<ecs::Managed<Parking::ParkingSpot>, Parking::Occupied>());
        return query.CalculateEntityCount();
    };
    auto tutorialCars = [&] {
        return em.CreateEntityQuery(ecs::QueryDesc().All<Tutorials::TutorialElement>())
            .CalculateEntityCount();
    };
    auto markers = [&] {
        return em.CreateEntityQuery(ecs::QueryDesc().All<GM::LevelChangedData>())
            .CalculateEntityCount();
    };
    // Read from the record, so the shipped level may change. With the record default of 8 initial
    // cars this would be 10.
    const int expected = level->InitialCarsOnParking() + 2;  // and the tutorial's pair
    const std::size_t errorsBefore = log::Count(log::Level::Error);
    // The rounds run in the same game, so each one also starts on a lot filled by the round
    // before. Cars left over from any earlier load would push the counts up.
    for (int loads : {1, 2, 3}) {
        for (int i = 0; i < loads; ++i)
            SignalsFramework::Hub::LoadLevel.OnNext(rx::Unit{});
        // All loads of the round are raised before this single frame, so their recorded entity
        // changes meet in one playback. Even after three loads just one marker may come out of it.
        engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(markers(), 1) << loads << " loads";
        // Four more frames let the initial cars and the tutorial pair appear, and outlast the
        // marker's one tick.
        for (int f = 0; f < 4; ++f)
            engine.Frame(1.0f / 60.0f);
        EXPECT_EQ(markers(), 0) << loads << " loads";
        EXPECT_EQ(parkedCars(), expected) << loads << " loads";
        EXPECT_EQ(tutorialCars(), 2) << loads << " loads";
    }
    EXPECT_EQ(log::Count(log::Level::Error), errorsBefore);
}

TEST_F(LevelStartupTest, BadContentStopsStartUpNamingTheFileAndThePlace) {
    const fs::path content = CopyContent();
    // A text where a number belongs makes this one field unreadable. The expected path starts with
    // /maps/0 because positions are counted within the file; the element's own position is left
    // open.
    Replace(content / "records/maps/map_02_mall_garage.json", "\"customId\": 2101",
            "\"customId\": \"one\"");
    engine::Engine engine;
    GameApplication app(engine);
    app.SetContentFolder(content);
    EXPECT_FALSE(app.Start());
    EXPECT_FALSE(app.IsRunning());
    const std::string errors = Joined(app);
    EXPECT_NE(errors.find("map_02_mall_garage.json:"), std::string::npos) << errors;
    EXPECT_NE(errors.find("/maps/0/elements/"), std::string::npos) << errors;
    engine.Frame(1.0f / 60.0f);  // the engine goes on, the game runs nothing
    // Stop must also work after a failed start, when there is no running game to take down.
    app.Stop();
}

TEST_F(LevelStartupTest, ABadSceneStopsStartUpNamingTheSceneFile) {
    const fs::path content = CopyContent();
    // The search text includes the closing quote, so it matches the whole type name. Only the
    // scene file is altered; the records stay as shipped.
    Replace(content / "scenes/Main.json", "\"type\": \"SpawningAuthoring\"",
            "\"type\": \"SpawningAuthorings\"");
    engine::Engine engine;
    GameApplication app(engine);
    app.SetContentFolder(content);
    EXPECT_FALSE(app.Start());
    const std::string errors = Joined(app);
    EXPECT_NE(errors.find("scenes/Main.json"), std::string::npos) << errors;
    EXPECT_NE(errors.find("unknown component type"), std::string::npos) << errors;

    // A second application on the same engine, after one that failed to start. A missing folder is
    // also reported through the start-up errors.
    GameApplication missing(engine);
    missing.SetContentFolder(dataDir / "no-such-folder");
    EXPECT_FALSE(missing.Start());
    EXPECT_NE(Joined(missing).find("the content folder does not exist"), std::string::npos);
}

}  // namespace
}  // namespace lotmerge::leveltest
