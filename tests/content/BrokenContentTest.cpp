// One broken file at a time, each with the line it must produce: file, line and column, JSON
// pointer and what is wrong. The error count catches faults that drag spurious ones along.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "content/ContentFixture.h"

namespace lotmerge::Content {
namespace {

// One row of the table: a single file of the small content set is replaced, added or removed, the
// whole set is loaded, and the report is compared with the last two fields. Rows are filled in by
// position, so the order of the fields here must match the order of the values in the table.
struct BrokenCase {
    // Becomes the last part of the test's name, so it must be unique in the table and made of
    // characters GoogleTest accepts in names, which rules out spaces and dashes.
    const char* name;
    // The path inside the content folder, without the "content/" that reported lines start with:
    // "settings/ui.json" here is content/settings/ui.json in `expected`. A path that the set does
    // not hold adds a file instead of replacing one, as the misspelt "settings/gmae.json" does;
    // the real game.json stays in place, so that row gets a warning and no error.
    const char* file;
    // Replaces the file as a whole and is not merged with the fixture's text. A row must therefore
    // repeat the records that others still refer to: the cars.json rows keep both car_a and car_b
    // even when only one is at fault, or dangling references would raise the count. Line breaks
    // inside a raw string belong to the file and move the reported line. An empty string would
    // still be a file, unlike nullopt.
    std::optional<std::string> text;  // nullopt: the file is removed
    // The exact number of errors in the whole report; warnings are not counted. With 0, `expected`
    // is a warning and the content still loads. The count may include errors the row does not
    // quote: TruncatedJson expects 2 but spells out one. In DuplicateIdAcrossKinds the quoted line
    // is itself a warning, and the one error is a different line.
    std::size_t errors;
    // The complete line, compared for equality. Positions count from 1 and JSON pointer indices
    // from 0. A bad value is reported where the value starts, an unknown or repeated key at the
    // key, and a missing field at the object that lacks it. In {"maps": [{"id": "map_a"}, {}]} the
    // first record fills columns 11 to 25 and the empty one starts at 28, so its missing id is
    // reported at 1:28 as /maps/1. A missing file has no position.
    std::string expected;
};

// Lines are short so the positions in `expected` can be checked by eye.
const std::vector<BrokenCase> kCases = {
    {"MalformedJson", "settings/ui.json", R"({"tutorialScrollDuration": 1,})", 1,
     "content/settings/ui.json:1:30: error: malformed JSON: syntax error while parsing object "
     "key - unexpected '}'; expected string literal"},
    {"TruncatedJson", "records/maps.json", R"({"maps": [)", 2,
     "content/records/maps.json:1:11: error: malformed JSON: syntax error while parsing value - "
     "unexpected end of input; expected '[', '{', or a literal"},
    {"TopLevelNotAnObject", "records/maps.json", "[]", 2,
     "content/records/maps.json:1:1: error: expected an object of record lists (\"cars\": "
     "[...], ...), got []"},
    {"TextForInteger", "records/cars.json",
     R"({"cars": [{"id": "car_a", "tier": 1, "nextUpgradeData": "car_b", "reward": "five"},
{"id": "car_b", "tier": 2}]})",
     1, "content/records/cars.json:1:76: error: /cars/0/reward: expected an integer, got \"five\""},
    {"FractionForInteger", "records/buildings.json",
     R"({"buildings": [{"id": "building_a", "maxUpgradeLevel": 2.5}]})", 1,
     "content/records/buildings.json:1:56: error: /buildings/0/maxUpgradeLevel: expected an "
     "integer, got 2.5"},
    {"IntegerBeyond32Bits", "records/buildings.json",
     R"({"buildings": [{"id": "building_a", "maxUpgradeLevel": 3000000000}]})", 1,
     "content/records/buildings.json:1:56: error: /buildings/0/maxUpgradeLevel: must be at "
     "least 0, got 3000000000"},
    {"NegativeSpeed", "records/cars.json",
     R"({"cars": [{"id": "car_a", "tier": 1, "nextUpgradeData": "car_b"},
{"id": "car_b", "tier": 2, "lineMoveSpeed": -1}]})",
     1, "content/records/cars.json:2:45: error: /cars/1/lineMoveSpeed: must be above 0, got -1"},
    {"NegativeReward", "records/cars.json",
     R"({"cars": [{"id": "car_a", "tier": 1, "nextUpgradeData": "car_b"},
{"id": "car_b", "tier": 2, "reward": -5}]})",
     1, "content/records/cars.json:2:38: error: /cars/1/reward: must be at least 0, got -5"},
    // The store page's address is built from it: nothing else may reach xdg-open.
    {"ApplicationIdThatIsNoId", "settings/ui.json", R"({"applicationId": "com.x&y=1"})", 1,
     "content/settings/ui.json:1:19: error: /applicationId: must be an application id (letters, "
     "digits, '_' and '.', starting with a letter, at most 150 bytes)"},
    {"FloatOverflowsToInfinity", "settings/ui.json", R"({"tutorialScrollDuration": 1e39})", 1,
     "content/settings/ui.json:1:28: error: /tutorialScrollDuration: the number is too large, got "
     "1e+39"},
    {"DelayMinimumAboveMaximum", "records/levels.json", R"({"levelList": ["level_a"],
"levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2, "carGenerationDelay": [9, 3]}]})",
     1,
     "content/records/levels.json:3:67: error: /levels/0/carGenerationDelay: the minimum 9 is "
     "above the maximum 3"},
    {"NoCarsToParkForADay", "records/levels.json", R"({"levelList": ["level_a"],
"levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2, "carsToParkPerDayToWin": 0}]})",
     1,
     "content/records/levels.json:3:70: error: /levels/0/carsToParkPerDayToWin: must be at least "
     "1, got 0"},
    {"FewerCarsSpawnedThanADayParks", "records/levels.json", R"({"levelList": ["level_a"],
"levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2, "carsToParkPerDayToWin": 9, "maxCarsToSpawnPerDay": 8}]})",
     0,
     "content/records/levels.json:3:70: warning: /levels/0/carsToParkPerDayToWin: a day asks for 9 "
     "parked cars but spawns at most 8: only cars that arrive count, so its days can only fail"},
    {"SpawnTierMinimumAboveMaximum", "records/levels.json", R"({"levelList": ["level_a"],
"levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 2, "maxCarSpawnTier": 1}]})",
     1,
     "content/records/levels.json:3:42: error: /levels/0/maxCarSpawnTier: minCarSpawnTier 2 is "
     "above maxCarSpawnTier 1"},
    {"CarTableLacksSpawnTier", "records/levels.json", R"({"levelList": ["level_a"],
"levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 4}]})",
     1,
     "content/records/levels.json:3:42: error: /levels/0/maxCarSpawnTier: the car table "
     "\"car_table\" has no tier 3, 4 (the level spawns tiers 1 to 4)"},
    {"CarTableLacksInitialTier", "records/levels.json", R"({"levelList": ["level_a"],
"levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2, "initialSpawnTier": 7}]})",
     1,
     "content/records/levels.json:3:65: error: /levels/0/initialSpawnTier: the car table "
     "\"car_table\" has no tier 7"},
    {"UnknownFieldIsAWarning", "records/cars.json",
     R"({"cars": [{"id": "car_a", "tier": 1, "nextUpgradeData": "car_b", "rewrad": 9},
{"id": "car_b", "tier": 2}]})",
     0,
     "content/records/cars.json:1:66: warning: /cars/0/rewrad: unknown field \"rewrad\" (did "
     "you mean \"reward\"?)"},
    {"UnknownRecordList", "records/maps.json", R"({"maps": [{"id": "map_a"}], "car": []})", 0,
     "content/records/maps.json:1:29: warning: /car: unknown record list \"car\" (did you mean "
     "\"cars\"?)"},
    {"DuplicateKey", "records/maps.json", R"({"maps": [{"id": "map_a", "id": "map_a"}]})", 1,
     "content/records/maps.json:1:27: error: /maps/0/id: this key is given twice in one object; "
     "only the later value counts"},
    {"DuplicateId", "records/maps.json", R"({"maps": [{"id": "map_a"},
{"id": "map_a"}]})",
     0,
     "content/records/maps.json:2:8: warning: /maps/1/id: duplicate id \"map_a\": a map with this "
     "id is already defined at content/records/maps.json:1:11 /maps/0"},
    {"DuplicateIdAcrossKinds", "records/maps.json", R"({"maps": [{"id": "map_a"},
{"id": "car_a"}]})",
     1,
     "content/records/maps.json:2:8: warning: /maps/1/id: duplicate id \"car_a\": a car with this "
     "id is already defined at content/records/cars.json:2:3 /cars/0"},
    {"MissingId", "records/maps.json", R"({"maps": [{"id": "map_a"}, {}]})", 1,
     "content/records/maps.json:1:28: error: /maps/1: missing \"id\""},
    {"IdTooLong", "records/maps.json",
     R"({"maps": [{"id": "map_a"}, {"id": ")" + std::string(126, 'm') + R"("}]})", 1,
     "content/records/maps.json:1:35: error: /maps/1/id: the id is 126 bytes long; ids hold at "
     "most 125"},
    {"DanglingReference", "records/cars.json",
     R"({"cars": [{"id": "car_a", "tier": 1, "nextUpgradeData": "car_bb"},
{"id": "car_b", "tier": 2}]})",
     1,
     "content/records/cars.json:1:57: error: /cars/0/nextUpgradeData: no car has the id "
     "\"car_bb\" (did you mean \"car_b\"?)"},
    {"ReferenceToWrongKind", "records/cars.json",
     R"({"cars": [{"id": "car_a", "tier": 1, "nextUpgradeData": "map_a"},
{"id": "car_b", "tier": 2}]})",
     1,
     "content/records/cars.json:1:57: error: /cars/0/nextUpgradeData: \"map_a\" is a map, "
     "expected a car"},
    {"ReferenceOfWrongType", "records/cars.json",
     R"({"cars": [{"id": "car_a", "tier": 1, "nextUpgradeData": 2},
{"id": "car_b", "tier": 2}]})",
     1,
     "content/records/cars.json:1:57: error: /cars/0/nextUpgradeData: expected the id of a car, "
     "got 2"},
    {"NextTierLoop", "records/cars.json",
     R"({"cars": [{"id": "car_a", "tier": 1, "nextUpgradeData": "car_b"},
{"id": "car_b", "tier": 2, "nextUpgradeData": "car_a"}]})",
     1,
     "content/records/cars.json:1:57: error: /cars/0/nextUpgradeData: the next-tier chain of "
     "\"car_a\" comes back to it: car_a, car_b, car_a"},
    {"NextTierSkipsATier", "records/cars.json",
     R"({"cars": [{"id": "car_a", "tier": 1, "nextUpgradeData": "car_b"},
{"id": "car_b", "tier": 3}]})",
     0,
     "content/records/cars.json:1:57: warning: /cars/0/nextUpgradeData: \"car_a\" (tier 1) "
     "merges into \"car_b\" of tier 3"},
    {"BuildingInCarTable", "records/tiers.json", R"({
"tierTables": [{"id": "car_table", "tiers": ["tier_1", "tier_2"]}],
"entityTiers": [
{"id": "tier_1", "spawnTier": 1, "weightedObjects": [{"record": "building_a"}]},
{"id": "tier_2", "spawnTier": 2, "weightedObjects": [{"record": "car_b"}]},
{"id": "shops", "weightedObjects": [{"record": "building_a"}]}]})",
     1,
     "content/records/tiers.json:4:65: error: /entityTiers/0/weightedObjects/0/record: "
     "\"building_a\" is a building, but the car table \"car_table\" uses it, which needs a car"},
    {"CarInBuildingTable", "records/tiers.json", R"({
"tierTables": [{"id": "car_table", "tiers": ["tier_1", "tier_2"]}],
"entityTiers": [
{"id": "tier_1", "spawnTier": 1, "weightedObjects": [{"record": "car_a"}]},
{"id": "tier_2", "spawnTier": 2, "weightedObjects": [{"record": "car_b"}]},
{"id": "shops", "weightedObjects": [{"record": "car_a"}]}]})",
     1,
     "content/records/tiers.json:6:48: error: /entityTiers/2/weightedObjects/0/record: \"car_a\" "
     "is a car, but level \"level_a\" buys buildings from it, which needs a building"},
    {"TierGivenTwice", "records/tiers.json", R"({
"tierTables": [{"id": "car_table", "tiers": ["tier_1", "tier_2", "tier_1"]}],
"entityTiers": [
{"id": "tier_1", "spawnTier": 1, "weightedObjects": [{"record": "car_a"}]},
{"id": "tier_2", "spawnTier": 2, "weightedObjects": [{"record": "car_b"}]},
{"id": "shops", "weightedObjects": [{"record": "building_a"}]}]})",
     0,
     "content/records/tiers.json:2:66: warning: /tierTables/0/tiers/2: tier 1 is given twice "
     "(also at index 0); the later one is used"},
    {"NegativeWeight", "records/tiers.json", R"({
"tierTables": [{"id": "car_table", "tiers": ["tier_1", "tier_2"]}],
"entityTiers": [
{"id": "tier_1", "spawnTier": 1, "weightedObjects": [{"record": "car_a"}]},
{"id": "tier_2", "spawnTier": 2, "weightedObjects": [{"record": "car_b"}]},
{"id": "shops", "weightedObjects": [{"record": "building_a", "weight": -1}]}]})",
     1,
     "content/records/tiers.json:6:72: error: /entityTiers/2/weightedObjects/0/weight: must be 0 "
     "or more, got -1"},
    {"LevelWithoutMap", "records/levels.json", R"({"levelList": ["level_a"],
"levels": [{"id": "level_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2}]})",
     1, "content/records/levels.json:2:12: error: /levels/0: a level needs a \"map\""},
    {"LevelNotListed", "records/levels.json", R"({"levelList": ["level_a"],
"levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2},
{"id": "level_b", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2}]})",
     0,
     "content/records/levels.json:4:8: warning: /levels/1/id: level \"level_b\" is not in the "
     "level list, so it is never played"},
    {"NoLevelList", "records/levels.json", R"({
"levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2}]})",
     1,
     "content/records: error: no level list: add \"levelList\": [\"<level id>\", ...] to a file "
     "in records/"},
    {"EmptyLevelList", "records/levels.json", R"({"levelList": [],
"levels": [{"id": "level_a", "map": "map_a", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2}]})",
     1, "content/records/levels.json:1:15: error: /levelList: the level list is empty"},
    {"SecondLevelList", "records/maps.json", R"({"maps": [{"id": "map_a"}], "levelList": []})", 1,
     "content/records/maps.json:1:42: error: /levelList: a second level list; the first is at "
     "content/records/levels.json:2:16 /levelList"},
    {"MissingSettingsFile", "settings/sfx.json", std::nullopt, 1,
     "content/settings/sfx.json: error: missing settings file"},
    {"MissingTemplate", "records/buildings.json",
     R"({"buildings": [{"id": "building_a", "modelTemplate": "shops/cafe"}]})", 1,
     "content/records/buildings.json:1:54: error: /buildings/0/modelTemplate: no template "
     "\"shops/cafe\" (content/templates/shops/cafe.json does not exist)"},
    {"TemplatePathLeavesContent", "records/buildings.json",
     R"({"buildings": [{"id": "building_a", "modelTemplate": "../cafe"}]})", 1,
     "content/records/buildings.json:1:54: error: /buildings/0/modelTemplate: expected a "
     "relative path with '/' between folders and no \".\" or \"..\", got \"../cafe\""},
    {"BrokenTemplate", "records/buildings.json",
     R"({"buildings": [{"id": "building_a", "modelTemplate": "shop", "mergeVFX": "shop"}]})", 1,
     "content/templates/shop.json: error: template 'shop' (content/templates/shop.json): "
     "root object: \"name\" must be a non-empty string"},
    {"RotationOfWrongShape", "records/maps.json",
     R"({"maps": [{"id": "map_a", "editorOnlyElements": [{"template": "post", "rotation": [1, 2]}]}]})",
     1,
     "content/records/maps.json:1:83: error: /maps/0/editorOnlyElements/0/rotation: expected [x, "
     "y, z] (degrees), or a quaternion as [x, y, z, w] or {\"x\", \"y\", \"z\", \"w\"}, got "
     "[1,2]"},
    {"MissingSoundEvent", "settings/sfx.json", R"({"carMerged": "merge_pop"})", 1,
     "content/settings/sfx.json:1:15: error: /carMerged: no sound event \"merge_pop\" "
     "(content/audio/merge_pop.json does not exist)"},
    {"MissingGraphFile", "records/maps.json",
     R"({"maps": [{"id": "map_a", "pathfindingGraph": "nav/map_a.bin"}]})", 1,
     "content/records/maps.json:1:47: error: /maps/0/pathfindingGraph: cannot read "
     "content/nav/map_a.bin"},
    {"MapElementWithoutTemplate", "records/maps.json",
     R"({"maps": [{"id": "map_a", "elements": [{"customId": 3}]}]})", 1,
     "content/records/maps.json:1:40: error: /maps/0/elements/0: a map element needs a "
     "\"template\""},
    {"LayerOutOfRange", "records/masks.json",
     R"({"layerMasks": [{"id": "mask_all", "mask": [3, 32]}]})", 1,
     "content/records/masks.json:1:48: error: /layerMasks/0/mask/1: expected a layer number 0 to "
     "31, got 32"},
    {"MaskNotSet", "settings/game.json", R"({"carTable": "car_table",
"carMask": "mask_all", "roadBlockMask": "mask_all", "obstacleMask": "mask_all",
"buildingMask": "mask_all", "dragMask": "mask_all", "groundDragMask": "mask_all",
"mergeMask": "mask_all"})",
     0,
     "content/settings/game.json:1:1: warning: /rewardDetectionMask: \"rewardDetectionMask\" is "
     "not set: its physics queries hit nothing"},
    {"NoCarTable", "settings/game.json", R"({
"carMask": "mask_all", "roadBlockMask": "mask_all", "obstacleMask": "mask_all",
"buildingMask": "mask_all", "dragMask": "mask_all", "groundDragMask": "mask_all",
"mergeMask": "mask_all", "rewardDetectionMask": "mask_all"})",
     1, "content/settings/game.json:1:1: error: /carTable: no car table: set \"carTable\""},
    {"UnknownSettingType", "settings/monetization.json",
     R"({"localProperties": [{"id": "x", "settingType": "Double"}]})", 1,
     "content/settings/monetization.json:1:49: error: /localProperties/0/settingType: unknown "
     "setting type \"Double\" (Undefined, Float, Int, Bool, Long or String)"},
    {"DuplicateLocalSetting", "settings/monetization.json",
     R"({"localProperties": [{"id": "x"},
{"id": "x"}]})",
     0,
     "content/settings/monetization.json:2:8: warning: /localProperties/1/id: duplicate local "
     "setting \"x\" (first at content/settings/monetization.json:1:29 /localProperties/0/id); "
     "the game keeps the first"},
    // Refused where the nesting passes 128 levels, before the parser or the position scan
    // spend memory on it: 100,000 levels in 200 KB once took gigabytes.
    {"NestedPastTheLimit", "settings/ui.json",
     "{\"a\": " + std::string(128, '[') + std::string(128, ']') + "}", 1,
     "content/settings/ui.json:1:134: error: nested deeper than 128 levels; content never needs "
     "that many"},
    {"NestedAHundredThousandLevels", "records/maps.json",
     std::string(100'000, '[') + std::string(100'000, ']'), 2,
     "content/records/maps.json:1:129: error: nested deeper than 128 levels; content never "
     "needs that many"},
    {"UnknownSettingsFile", "settings/gmae.json", "{}", 0,
     "content/settings/gmae.json: warning: not a settings file of the game (game.json, ui.json, "
     "sfx.json, fx.json, monetization.json); it is ignored"},
};

// Adds no state of its own; it exists to give the parameterized test a fixture whose GetParam()
// returns a table row.
class BrokenContentTest : public ::testing::TestWithParam<BrokenCase> {};

// Applies one row to a fresh fixture, loads it and makes three checks: the quoted line is there,
// the number of errors is exact, and Ok() agrees with that number. Nesting shows how exact the
// rows are. In NestedPastTheLimit the object is level 1 and the brackets start at column 7, so the
// 128th bracket opens level 129 at column 134. With brackets alone, level 129 opens at column 129.
TEST_P(BrokenContentTest, ReportsTheFaultWithFileAndPlace) {
    const BrokenCase& c = GetParam();
    MemorySource source = Testing::SmallContent();
    // Tests whether a text is present, not whether it is empty, so only nullopt leads to the
    // removal below.
    if (c.text) {
        source.Set(c.file, *c.text);
    } else {
        source.Remove(c.file);
    }

    const LoadResult result = ContentLoader::Load(source);
    const std::vector<std::string> lines = result.Report.Lines();
    // Gathered only for the failure messages, where the whole report shows what was produced in
    // place of the expected line.
    std::string all;
    for (const std::string& line : lines)
        all += "\n  " + line;

    // Looks for a whole line, not a substring, so a shifted column or a changed word fails the
    // row. The order of the lines does not matter. The line may also belong to another file than
    // the one replaced: BrokenTemplate changes buildings.json, but the fault is reported against
    // templates/shop.json, and counted once although two fields name that template.
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.expected), lines.end())
        << "expected: " << c.expected << "\ngot:" << all;
    EXPECT_EQ(result.Report.ErrorCount(), c.errors) << all;
    // Warnings alone must leave the result usable. LevelNotListed expects 0 errors and so Ok()
    // true, while a single error makes it false.
    EXPECT_EQ(result.Ok(), c.errors == 0);
}

// Turns each row into a test of its own, so one failing row does not hide the others and a row can
// be run alone by its name, such as
// Cases/BrokenContentTest.ReportsTheFaultWithFileAndPlace/MalformedJson.
INSTANTIATE_TEST_SUITE_P(Cases, BrokenContentTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<BrokenCase>& param) {
                             // Without this function GoogleTest would number the rows, and
                             // inserting one would rename those after it.
                             return std::string(param.param.name);
                         });

// A value echoed from the file is shown escaped and cut: no terminal escape and no megabyte
// line reaches the checker's output or the game's log.
TEST(BrokenContent, EchoedValuesAreEscapedAndCut) {
    MemorySource source = Testing::SmallContent();
    const std::string id = "\\u001b[2J" + std::string(100'000, 'x');
    // The id is spliced in as the level's map, which no map record matches, so the loader has to
    // quote it in its error. The value starts at column 37 of the second line: "map" begins at
    // column 30 and is followed by a colon and a space.
    source.Set("records/levels.json", R"({"levelList": ["level_a"],
"levels": [{"id": "level_a", "map": ")" + id +
                                          R"(", "buildingTable": "shops",
"minCarSpawnTier": 1, "maxCarSpawnTier": 2}]})");
    const LoadResult result = ContentLoader::Load(source);
    const std::string prefix = "content/records/levels.json:2:37: error: /levels/0/map: ";
    // The numbers follow from the message after the prefix. Its opening words and quote take 19
    // bytes, the escaped control byte 4, "[2J" 3 and the shown 'x' run 574, together 600. Left
    // over are 100,000 - 574 = 99,426 'x' and the closing quote, which gives the 99427 more bytes.
    // A change to the wording before the id shifts both numbers.
    const std::string expected =
        prefix + "no map has the id \"\\x1b[2J" + std::string(574, 'x') + "... (99427 more bytes)";
    const std::vector<std::string> lines = result.Report.Lines();
    // On failure prints just the first 200 characters of the first line, so a value that was not
    // cut cannot flood the test output. The check for an empty list is needed because front() on
    // an empty vector is undefined.
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
        << (lines.empty() ? "" : lines.front().substr(0, 200));
}

// The baseline for the table: error counts there are exact, so an error in the fixture itself
// would be added to each row's count. If this test fails together with many rows, look at the
// fixture first.
TEST(BrokenContent, TheUntouchedFixtureIsClean) {
    const LoadResult result = ContentLoader::Load(Testing::SmallContent());
    // Stricter than Ok(), because a warning fails it too. The streamed message is evaluated only
    // when the check fails, so front() is not called on the empty list of a passing run.
    EXPECT_TRUE(result.Report.All().empty()) << result.Report.Lines().front();
}

// Checks that loading goes on after a fault within a record, from one record to the next and from
// one file to another. Only the number of errors is compared; their texts are covered by the
// table.
TEST(BrokenContent, EveryFaultIsListedNotJustTheFirst) {
    MemorySource source = Testing::SmallContent();
    // Three faults in one file: car_a has a negative reward and a text for its speed, and car_b
    // has a rotation speed of 0. Both cars stay defined and linked, so no reference error joins
    // them.
    source.Set("records/cars.json", R"({"cars": [
{"id": "car_a", "tier": 1, "nextUpgradeData": "car_b", "reward": -1, "lineMoveSpeed": "x"},
{"id": "car_b", "tier": 2, "rotationSpeed": 0}]})");
    // The fourth fault, in a different file: an object that is never closed. It must neither hide
    // the three in cars.json nor be hidden by them.
    source.Set("settings/ui.json", "{");
    const LoadResult result = ContentLoader::Load(source);
    // 2 errors from car_a, 1 from car_b and 1 from ui.json. A loader that stopped at the first
    // fault of a record would report 3, and one that stopped at the first fault of all would
    // report 1.
    EXPECT_EQ(result.Report.ErrorCount(), 4u);
}

}  // namespace
}  // namespace lotmerge::Content
