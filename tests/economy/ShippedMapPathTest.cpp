// Every shipped level's navigation graph, loaded the way the game loads it, carries a car from
// each road block to the parking spot farthest from it; there the car is tagged in alternate
// ticks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/loading/ContentLoader.h"
#include "content/records/LevelData.h"
#include "content/records/LevelList.h"
#include "content/records/MapData.h"
#include "economy/GraphLoader.h"
#include "economy/PathfindingWorld.h"
#include "frame/Hub.h"

namespace lotmerge::economytest {

class ShippedMapPathTest : public PathfindingWorld {
protected:
    // Runs once before the suite's first test, so the content directory is read and parsed a
    // single time however many tests are added. The result is held through a raw static pointer
    // that this class owns: TearDownTestSuite deletes it and clears it.
    static void SetUpTestSuite() {
        _content = new Content::LoadResult(
            Content::ContentLoader::LoadDirectory(LOTMERGE_SOURCE_DIR "/content"));
    }
    static void TearDownTestSuite() {
        delete _content;
        _content = nullptr;
    }
    // Gives the positions of the map elements whose template path equals `tmpl` exactly, in map
    // order; no match gives an empty list, which the caller must rule out before it calls front().
    static std::vector<glm::vec3> Placed(const Levels::MapData& map, const std::string& tmpl) {
        std::vector<glm::vec3> out;
        for (const Levels::MapElementData& e : map.Elements())
            if (e.Template.Path == tmpl) out.push_back(e.Position);
        return out;
    }

    static Content::LoadResult* _content;
};

Content::LoadResult* ShippedMapPathTest::_content = nullptr;

TEST_F(ShippedMapPathTest, CarsReachTheFarthestSpotFromEveryRoadBlock) {
    ASSERT_TRUE(_content->Ok());
    // The loader has to be in the scene before the first GenerateLevel is sent, because the test
    // relies on that signal alone to get the graphs in place.
    scene->CreateObject("Pathfinding").AddComponent<AI::GraphLoader>();
    const auto& levels = _content->Records->LevelList().AllLevels();
    ASSERT_FALSE(levels.empty());
    for (const Levels::LevelData* level : levels) {
        SCOPED_TRACE(level->StringId());
        SignalsFramework::Hub::GenerateLevel.OnNext(level);
        ASSERT_GT(Service().GraphCount(), 0u);
        const std::vector<glm::vec3> spots = Placed(*level->Map(), "map/parking_spot");
        const std::vector<glm::vec3> blocks = Placed(*level->Map(), "map/road_block");
        ASSERT_FALSE(spots.empty());
        ASSERT_FALSE(blocks.empty());
        for (const glm::vec3 from : blocks) {
            glm::vec3 to = spots.front();
            // The strict comparison keeps the earlier spot when two are equally far, so the chosen
            // pair does not vary between runs.
            for (const glm::vec3 s : spots)
                if (DistanceSqr(s, from) > DistanceSqr(to, from)) to = s;
            const Walker car = MakeWalker(from, false, "car");
            GoTo(car, to);
            // The limit of 3000 ticks turns a car that gets stuck into a failure that prints where
            // it stopped, rather than an endless loop.
            ASSERT_TRUE(TickUntil([&] { return Reached(car); }, 3000))
                << "from (" << from.x << ", " << from.z << ") to (" << to.x << ", " << to.z
                << "), stopped at (" << At(car).x << ", " << At(car).z << ")";
            // Both sides are squared distances: the car may stop up to 0.3 units from the spot,
            // which is 0.09 here.
            EXPECT_LE(DistanceSqr(At(car), to), 0.3f * 0.3f);
            // Four ticks cover two full on-off cycles of the reached tag. Code that reacts to the
            // tag therefore sees it again and again while the car stands at its goal.
            for (int i = 0; i < 4; ++i) {
                const bool before = Reached(car);
                Tick();
                EXPECT_NE(Reached(car), before);
            }
            // The car is removed at once, so the next road block's run starts without it in the
            // scene.
            scene->DestroyImmediate(*car.object);
        }
    }
}

}  // namespace lotmerge::economytest
