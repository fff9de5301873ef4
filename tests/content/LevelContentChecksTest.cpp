// What the content checker adds to loading: map element templates must be map elements,
// every map needs a navigation graph baked from its current walkable geometry, templates must
// build, and the main scene must build with a pooler and a level spawner.

#include <gtest/gtest.h>

#include <string>

#include "content/LevelTestContent.h"
#include "content/level/ContentChecks.h"
#include "content/loading/ContentLoader.h"
#include "content/loading/MemorySource.h"

namespace lotmerge::leveltest {
namespace {

using Levels::ContentChecks;

// The bake depends on these agents as well as on the map, so changing a radius here makes a baked
// graph stale. The first line also puts a comment into the file, which the reader has to accept.
constexpr const char* kAgents = R"(// two graphs
{"agents": [{"name": "car", "radius": 0.8}, {"name": "visitor", "radius": 0.3}]})";

// Builds the maps file with the floor's position filled in, so that a test can move walkable
// geometry and nothing else. Doubled braces are fmt's escape for single ones. The line layout
// matters: the crate's template value is expected at 7:35, so adding a line or changing the
// indentation moves that position.
std::string Maps(const char* floorPosition) {
    return fmt::format(R"({{"maps": [
  {{"id": "map_a", "pathfindingGraph": "nav/map_a.nav", "elements": [
    {{"name": "floor", "template": "map/floor", "position": {}, "scale": [20, 1, 16]}},
    {{"name": "shop", "template": "map/shop", "position": [0, 0, 4]}}
  ]}},
  {{"id": "map_b", "elements": [
    {{"name": "crate", "template": "map/crate"}},
    {{"name": "crate too", "template": "map/crate"}}
  ]}}
]}})",
                       floorPosition);
}

// Each test gets its own in-memory source, holding valid files and a fresh graph for map_a, then
// changes one thing and searches the report. Files replaced by one test are not seen by the next.
class LevelContentChecksTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tests read the messages from the report, so the console is not needed.
        log::SetConsoleEnabled(false);
        source = LevelContent();
        // Replaces the maps that LevelContent brought. map_a is complete, while map_b lacks a
        // graph and uses a template that is no map element, so every report in this fixture holds
        // errors about map_b. That is why the tests look for fragments and never for an empty
        // report.
        source.Set("records/maps.json", Maps("[0, 0, 0]"));
        source.Set("templates/map/floor.json", R"({"name": "Floor", "components": [
          {"type": "MapElement"}, {"type": "NavWalkable"}]})");
        source.Set("templates/map/shop.json", R"({"name": "Shop", "components": [
          {"type": "MapElement"}, {"type": "NavObstacle", "fields": {"size": [4, 3, 4]}}]})");
        source.Set("nav/agents.json", kAgents);
        source.Set("scenes/Main.json", R"(// the scene
{"name": "Main", "children": [
  {"name": "Pooler", "components": [{"type": "GenericPooler"}]},
  {"name": "Spawner", "components": [{"type": "LevelSpawner", "fields": {"levelList": "levelList"}}]}
]})");
        // Has to come last, because the graph is baked from the maps, templates and agents set
        // above. Setting one of them afterwards could leave the graph stale from the start.
        Bake();
    }
    // Bakes what is missing or stale into the source, as lotmerge-check --bake-nav does.
    void Bake() {
        // Loads again on each call, so the bake sees the files as the test has just left them.
        const Content::LoadResult loaded = Content::ContentLoader::Load(source);
        // What the bake reports is dropped here. Tests read messages through Check, which runs the
        // checks anew.
        Content::Diagnostics report;
        for (const auto& graph : ContentChecks::BakeStaleGraphs(source, *loaded.Records, report))
            source.Set(graph.Path, std::string(graph.Bytes.begin(), graph.Bytes.end()));
    }
    // Every line of the loader and the checks.
    std::string Check() {
        // The checks add to the report the loader began, so one text holds the lines of both. The
        // source is only read here; a stale graph stays stale until Bake is called.
        Content::LoadResult loaded = Content::ContentLoader::Load(source);
        ContentChecks::RunAll(source, *loaded.Records, loaded.Report);
        std::string all;
        for (const std::string& line : loaded.Report.Lines())
            all += line + "\n";
        return all;
    }
    // Matches any part of the report. A negative check therefore needs a fragment that is short
    // enough to catch every message of its kind, such as "map_a.nav".
    static bool Has(const std::string& text, const std::string& fragment) {
        return text.find(fragment) != std::string::npos;
    }

    Content::MemorySource source;
};

TEST_F(LevelContentChecksTest, AFreshGraphPassesAndMapsWithoutGraphsOrElementsAreNamed) {
    const std::string report = Check();
    // No line may name the graph file, and none may point anywhere into the first map, since
    // "/maps/0" is also the start of each pointer below it.
    EXPECT_FALSE(Has(report, "map_a.nav")) << report;
    EXPECT_FALSE(Has(report, "/maps/0")) << report;
    // The crate is pooled but no map element: reported once, at its first use.
    EXPECT_TRUE(Has(report,
                    "content/records/maps.json:7:35: error: /maps/1/elements/0/template: "
                    "template \"map/crate\" (used by 2 elements of the map): template "
                    "'crate' (content/templates/map/crate.json) has no map element"))
        << report;
    EXPECT_FALSE(Has(report, "/maps/1/elements/1/template")) << report;
    // map_b names no graph at all, which is a different error from naming a file that is missing.
    // The message proposes a path made with the map's id.
    EXPECT_TRUE(Has(report,
                    "error: /maps/1: the map has no navigation graph: give it "
                    "\"pathfindingGraph\": \"nav/map_b.nav\""))
        << report;
}

TEST_F(LevelContentChecksTest, MovingWalkableGeometryOrChangingAnAgentMakesTheGraphStale) {
    // Shifts the floor by 1 along x. The baked file is untouched, so only a comparison with the
    // current map can tell that it is out of date.
    source.Set("records/maps.json", Maps("[1, 0, 0]"));
    std::string report = Check();
    EXPECT_TRUE(Has(report,
                    "error: /maps/0/pathfindingGraph: the navigation graph "
                    "content/nav/map_a.nav is older than the map"))
        << report;
    // The stale graph is replaced under the same path, after which the moved map passes without
    // any change to its record.
    Bake();
    EXPECT_FALSE(Has(Check(), "map_a.nav"));

    // Now the map stays as it was and the agents change: the car's radius goes from 0.8 to 0.7 and
    // the visitor is gone.
    source.Set("nav/agents.json", R"({"agents": [{"name": "car", "radius": 0.7}]})");
    report = Check();
    EXPECT_TRUE(Has(report, "map_a.nav is older than the map")) << report;
}

TEST_F(LevelContentChecksTest, AMissingOrDamagedGraphIsReported) {
    std::string bytes = source.Read("nav/map_a.nav").value_or("");
    // Stops the test if the graph was not baked, and makes sure that offset 40 lies inside the
    // file.
    ASSERT_GT(bytes.size(), 64u);
    // XOR with a value other than 0 always gives a different byte, so the file is sure to change
    // while its length stays the same.
    bytes.replace(40, 1, 1, static_cast<char>(bytes.at(40) ^ 0x5a));
    source.Set("nav/map_a.nav", bytes);
    std::string report = Check();
    // The fragment ends at the bracket because the reason that follows depends on how the damage
    // is noticed.
    EXPECT_TRUE(Has(report, "content/nav/map_a.nav is not a navigation graph (")) << report;

    // A missing file gets its own message, which tells the user to bake. Bake then creates the
    // file again from the map.
    source.Remove("nav/map_a.nav");
    report = Check();
    EXPECT_TRUE(Has(report, "the navigation graph content/nav/map_a.nav is missing; bake it"))
        << report;
    Bake();
    EXPECT_FALSE(Has(Check(), "map_a.nav"));
}

TEST_F(LevelContentChecksTest, GeometryTheBakerRefusesIsReportedAtTheMap) {
    // Without NavWalkable on the floor, map_a has no walkable surface left, only the shop's
    // obstacle. The error is placed at the map itself and not at its graph field, as baking again
    // would not help.
    source.Set("templates/map/floor.json", R"({"name": "Floor", "components": [
      {"type": "MapElement"}]})");
    const std::string report = Check();
    EXPECT_TRUE(Has(report, "error: /maps/0: the map's walkable geometry cannot be baked: "))
        << report;
    // Without agents there is nothing to bake for, and the error names the agents file instead of
    // a map.
    source.Remove("nav/agents.json");
    EXPECT_TRUE(Has(Check(), "content/nav/agents.json: error: missing"));
}

// The agents file is held to the rules of every other content file.
TEST_F(LevelContentChecksTest, TheAgentsFileRefusesKeysGivenTwiceAndWarnsOfUnknownOnes) {
    struct Case {
        const char* text;
        const char* line;
    };
    // Positions are those of the key at fault, and for a repeated key that is the second one: the
    // later "radius" starts at column 44, the later "agents" at 16. An unknown key is only a
    // warning.
    const Case cases[] = {
        {R"({"agents": [{"name": "car", "radius": 0.8, "radius": 0.9}]})",
         "content/nav/agents.json:1:44: error: /agents/0/radius: this key is given twice in one "
         "object; only the later value counts"},
        {R"({"agents": [], "agents": [{"name": "car", "radius": 0.8}]})",
         "content/nav/agents.json:1:16: error: /agents: this key is given twice"},
        {R"({"agents": [{"name": "car", "radius": 0.8}], "agnets": []})",
         "content/nav/agents.json:1:46: warning: /agnets: unknown field \"agnets\" (expected "
         "\"agents\")"},
    };
    for (const Case& c : cases) {
        source.Set("nav/agents.json", c.text);
        const std::string report = Check();
        EXPECT_TRUE(Has(report, c.line)) << c.text << "\n" << report;
    }
}

TEST_F(LevelContentChecksTest, TemplatesThatDoNotBuildAreReported) {
    // No map places the lamp or the bench, so they are found by building the templates themselves.
    // The lamp fails on its component type. The bench has a known type but a height of 0, which a
    // component refuses while it is being built.
    source.Set("templates/props/lamp.json", R"({"name": "Lamp", "components": [
      {"type": "StreetLamp"}]})");
    source.Set("templates/props/bench.json", R"({"name": "Bench", "components": [
      {"type": "NavObstacle", "fields": {"size": [1, 0, 1]}}]})");
    const std::string report = Check();
    EXPECT_TRUE(Has(report, "content/templates/props/lamp.json: error: cannot be built: "))
        << report;
    EXPECT_TRUE(Has(report, "unknown component type")) << report;
    EXPECT_TRUE(Has(report, "content/templates/props/bench.json: error: cannot be built: "))
        << report;
    EXPECT_TRUE(Has(report, "must be above 0 on every axis")) << report;
}

TEST_F(LevelContentChecksTest, EntityComponentsOfNoKnownTypeAreReportedAtTheirTemplate) {
    // By name or by stable hash: found by the checker, not when an entity is first made.
    source.Set("templates/props/sign.json", R"({"name": "Sign", "components": [
      {"type": "EntityBehaviour", "fields": {"componentHashes": [12345]}}]})");
    source.Set("templates/props/kiosk.json", R"({"name": "Kiosk", "components": [
      {"type": "EntityBehaviour", "fields": {"components": ["Nope.Missing"]}}]})");
    const std::string report = Check();
    EXPECT_TRUE(Has(report, "content/templates/props/sign.json: error: cannot be built: "))
        << report;
    EXPECT_TRUE(Has(report, "componentHashes")) << report;
    // 12345 is 0x3039, printed with all 16 digits of a 64-bit hash.
    EXPECT_TRUE(Has(report, "no component type has the stable hash 0x0000000000003039")) << report;
    EXPECT_TRUE(Has(report, "content/templates/props/kiosk.json: error: cannot be built: "))
        << report;
    EXPECT_TRUE(Has(report, "names no component type 'Nope.Missing'")) << report;
}

TEST_F(LevelContentChecksTest, TheMainSceneMustBuildAndHoldAPoolerAndASpawner) {
    // The scene from SetUp must pass first, or the errors below could come from something else.
    EXPECT_FALSE(Has(Check(), "scenes/Main.json"));
    // "levels" is not the id of a level list, so the spawner's reference cannot be resolved.
    source.Set("scenes/Main.json", R"({"name": "Main", "children": [
      {"name": "Spawner", "components": [{"type": "LevelSpawner", "fields": {"levelList": "levels"}}]}
    ]})");
    std::string report = Check();
    EXPECT_TRUE(Has(report, "content/scenes/Main.json: error: ")) << report;
    EXPECT_TRUE(Has(report, "names no level list of the content")) << report;

    // This scene builds, but holds neither component. Both errors come from one run, so the first
    // does not hide the second.
    source.Set("scenes/Main.json", R"({"name": "Main", "children": [{"name": "Empty"}]})");
    report = Check();
    EXPECT_TRUE(Has(report, "has no GenericPooler")) << report;
    EXPECT_TRUE(Has(report, "has no LevelSpawner")) << report;

    // The stray "}" is the 15th character of the second line, which is where parsing stops.
    source.Set("scenes/Main.json", "{\"name\": \"Main\",\n \"children\": [}");
    EXPECT_TRUE(Has(Check(), "content/scenes/Main.json:2:15: malformed JSON"));
    source.Remove("scenes/Main.json");
    EXPECT_TRUE(Has(Check(), "content/scenes/Main.json: error: missing"));
}

}  // namespace
}  // namespace lotmerge::leveltest
