// The shipped maps: each level's map has what a level needs, and its baked navigation graphs
// join the car lines, the parking spots, the building entrances and the exits.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/level/MapGeometry.h"
#include "content/loading/ContentLoader.h"
#include "content/loading/DirectorySource.h"
#include "content/records/LevelData.h"
#include "content/records/MapData.h"
#include "platform/log/Log.h"
#include "platform/nav/Path.h"
#include "platform/nav/PathRequester.h"
#include "platform/nav/PathService.h"
#include "platform/scene/Scene.h"

namespace lotmerge::leveltest {
namespace {

// The points of one placed element that paths must reach, by the element's kind.
struct MapPoints {
    // One car line, with its points in world space. The queue head comes from a separate road
    // block element, so it is filled in only after the whole map has been read.
    struct Line {
        std::string name;
        glm::vec3 spawn, queueHead, returnPoint, gameOverReturnPoint;
    };
    std::vector<Line> lines;
    std::vector<glm::vec3> roadBlocks;  // queue heads, in map order
    // Each point goes with the name of its element, so that a failed path can say which spot,
    // entrance or exit it was about.
    std::vector<std::pair<std::string, glm::vec3>> spots, entrances, exits;
    int grounds = 0;
};

// Loads the shipped content once for the whole suite, because reading the folder for each test
// would repeat the same work. The tests share it and must not change it.
class LevelMapsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        log::SetConsoleEnabled(false);
        _source = new Content::DirectorySource(LOTMERGE_SOURCE_DIR "/content");
        _loaded = new Content::LoadResult(Content::ContentLoader::Load(*_source));
    }
    static void TearDownTestSuite() {
        // Freed in the reverse order of creation: the loaded content was made from the source.
        delete _loaded;
        delete _source;
    }

    // Builds each element's template in a scratch scene, places it as the map does and reads the
    // positions of its named children. Only names and points leave the function, so nothing
    // returned depends on the scene, which ends with it.
    static MapPoints Collect(const Levels::MapData& map) {
        MapPoints points;
        scene::Scene scratch;
        scene::SceneObject& holder = scratch.CreateObject("points");
        // Switched off before anything is put under it, since the elements are needed only for
        // their transforms.
        holder.SetActive(false);
        std::vector<MapPoints::Line> spawners;
        for (const Levels::MapElementData& e : map.Elements()) {
            std::string error;
            const auto tmpl = Levels::ReadContentTemplate(*_source, e.Template.Path, error);
            if (!tmpl) {
                // Fails the test but goes on, so one run names every template that cannot be read.
                ADD_FAILURE() << error;
                continue;
            }
            scene::SceneObject& root = scratch.Instantiate(*tmpl, &holder);
            // Position, rotation and scale must all be set before a point is read, as each of them
            // moves the children in world space.
            root.GetTransform().SetLocalPosition(e.Position);
            root.GetTransform().SetLocalRotation(e.Rotation);
            root.GetTransform().SetLocalScale(e.Scale);
            // The result of Find is used at once, so a template of a kind listed below must
            // contain the child asked for. The path "." means the root itself.
            auto at = [&](const char* path) { return root.Find(path)->GetTransform().Position(); };
            const std::string& kind = e.Template.Path;
            if (kind == "map/parking_spot") points.spots.push_back({e.Name, at("ParkAtPoint")});
            if (kind == "map/building_spot") points.entrances.push_back({e.Name, at("Entrance")});
            if (kind == "map/visitor_despawn") points.exits.push_back({e.Name, at(".")});
            if (kind == "map/ground") ++points.grounds;
            if (kind == "map/road_block") points.roadBlocks.push_back(at("CarOpenPoint"));
            // The empty third value is the queue head, which belongs to a road block that may not
            // have been reached yet.
            if (kind == "map/car_spawner")
                spawners.push_back({e.Name,
                                    at("SpawnPoint"),
                                    {},
                                    at("CarLine/ReturnPoint"),
                                    at("CarLine/GameOverReturnPoint")});
        }
        // Each line's road block comes right after its spawner in the maps.
        for (std::size_t i = 0; i < spawners.size() && i < points.roadBlocks.size(); ++i) {
            // Pairs by index: the first spawner with the first road block, and so on. With 2
            // spawners and 3 road blocks there are 2 lines, and the comparison of the two counts
            // in the test below fails.
            spawners[i].queueHead = points.roadBlocks[i];
            points.lines.push_back(spawners[i]);
        }
        return points;
    }

    static Content::DirectorySource* _source;
    static Content::LoadResult* _loaded;
};

Content::DirectorySource* LevelMapsTest::_source = nullptr;
Content::LoadResult* LevelMapsTest::_loaded = nullptr;

// Runs paths on one map's graphs; a path counts when it ends where it was asked to.
class PathProbe {
public:
    // Adds the map's baked graphs to a service of its own, so paths cannot run on another map's
    // graphs. A failed load is only remembered; callers check LoadOk before asking for paths.
    explicit PathProbe(const Levels::MapData& map) {
        std::vector<nav::GraphId> added;
        _loadOk = _service.AddGraphs(map.Graph(), map.StringId(), added).Ok();
    }
    bool LoadOk() const { return _loadOk; }

    // Empty when the path reaches `to` within 0.25 m; else what went wrong.
    std::string Reach(const char* graph, glm::vec3 from, glm::vec3 to) {
        nav::PathRequester requester(_service);
        requester.SetGraphName(graph);
        // Stays as it is if the callback has not run by the time Update returns, so a lost request
        // counts as a failure.
        std::string outcome = "no answer";
        requester.SetCallback([&](nav::Path& path) {
            if (path.Error()) {
                outcome = "error: " + path.ErrorMessage();
                return;
            }
            // A path without an error may still stop short of its goal, so its last waypoint is
            // compared with the point asked for.
            const glm::vec3 end = path.Waypoints().back();
            outcome = glm::distance(end, to) <= 0.25f
                          ? std::string()
                          : fmt::format("ends at ({}, {}, {})", end.x, end.y, end.z);
        });
        // The callback is set before the request starts, and Update then has to deliver the answer
        // within this call: the callback refers to locals that are gone once Reach returns.
        requester.StartPath(from, to);
        _service.Update();
        return outcome;
    }

private:
    nav::PathService _service;
    bool _loadOk = false;
};

std::string Where(glm::vec3 p) {
    return fmt::format("({}, {}, {})", p.x, p.y, p.z);
}

TEST_F(LevelMapsTest, EveryLevelsMapHasWhatALevelNeeds) {
    ASSERT_TRUE(_loaded->Ok());
    // Goes through the level list, so only maps that a level uses are held to these counts.
    for (const Levels::LevelData* level : _loaded->Records->LevelList().AllLevels()) {
        const Levels::MapData& map = *level->Map();
        const MapPoints p = Collect(map);
        SCOPED_TRACE(map.StringId());
        // The limits are 2 or more lines, 12 to 30 spots, 4 to 8 entrances, and at least one exit
        // and one ground.
        EXPECT_GE(p.lines.size(), 2u);
        EXPECT_EQ(p.lines.size(), p.roadBlocks.size());
        EXPECT_GE(p.spots.size(), 12u);
        EXPECT_LE(p.spots.size(), 30u);
        EXPECT_GE(p.entrances.size(), 4u);
        EXPECT_LE(p.entrances.size(), 8u);
        EXPECT_GE(p.exits.size(), 1u);
        EXPECT_GE(p.grounds, 1);
        EXPECT_FALSE(map.Graph().empty());
        for (const Levels::MapElementData& e : map.Elements())
            EXPECT_FALSE(e.Name.empty()) << e.Template.Path;
    }
}

// Covers every map record, whether or not a level uses it. The number of paths is lines × (3 +
// spots) + spots × entrances + entrances × exits; the smallest map allowed above needs 2 × 15 + 12
// × 4 + 4 × 1 = 82.
TEST_F(LevelMapsTest, TheGraphsJoinLinesSpotsEntrancesAndExits) {
    ASSERT_TRUE(_loaded->Ok());
    for (const auto& map : _loaded->Records->MapRecords()) {
        SCOPED_TRACE(map->StringId());
        PathProbe probe(*map);
        // Ends the test here, since without graphs every path below would fail for the same
        // reason.
        ASSERT_TRUE(probe.LoadOk());
        const MapPoints p = Collect(*map);
        for (const MapPoints::Line& line : p.lines) {
            // Along the line, back to both return points, and from the queue head to every spot.
            EXPECT_EQ(probe.Reach("car", line.spawn, line.queueHead), "") << line.name;
            EXPECT_EQ(probe.Reach("car", line.queueHead, line.returnPoint), "") << line.name;
            EXPECT_EQ(probe.Reach("car", line.queueHead, line.gameOverReturnPoint), "")
                << line.name;
            for (const auto& [name, spot] : p.spots)
                EXPECT_EQ(probe.Reach("car", line.queueHead, spot), "")
                    << line.name << " to " << name;
        }
        // Visitors use their own graph, first from each parking spot to each entrance, then from
        // each entrance to each exit. Together these make a whole visit possible from any spot.
        for (const auto& [spotName, spot] : p.spots)
            for (const auto& [name, entrance] : p.entrances)
                EXPECT_EQ(probe.Reach("visitor", spot, entrance), "")
                    << spotName << " to " << name << " " << Where(entrance);
        for (const auto& [name, entrance] : p.entrances)
            for (const auto& [exitName, exit] : p.exits)
                EXPECT_EQ(probe.Reach("visitor", entrance, exit), "") << name << " to " << exitName;
    }
}

}  // namespace
}  // namespace lotmerge::leveltest
