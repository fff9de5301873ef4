/*
 * Tests the reader that turns a JSON bake description into a BakeFile holding the input geometry
 * and one settings entry per agent. One test reads a text with each kind of element, one covers
 * the default graph, and a table of faulty texts pins the error messages. ReadBakeFile reports
 * faults through Ok and error, and the name passed with the text serves as the prefix of the
 * message.
 */
#include "platform/nav/BakeInputReader.h"

#include <gtest/gtest.h>

namespace lotmerge::nav {
namespace {

TEST(BakeInputReaderTest, ReadsEveryKindOfElement) {
    // The comment key is accepted, although other unknown keys are errors. The second agent gives
    // only a name, to show that omitted settings keep their defaults.
    const char* text = R"({
      "version": 1,
      "comment": "two quads, a slab, a triangle, a kiosk, two agents",
      "quads": [ { "name": "lot", "corners": [[0,0,0],[20,0,0],[20,0,10],[0,0,10]] } ],
      "boxes": [ { "min": [0,-1,10], "max": [5,0,15] } ],
      "triangles": { "vertices": [[30,0,0],[40,0,0],[40,0,10]], "indices": [[0,2,1]] },
      "obstacles": [ { "name": "kiosk", "min": [8,0,2], "max": [10,3,8] } ],
      "agents": [ { "name": "car", "radius": 1.0, "height": 1.6, "maxClimb": 0.2,
                    "maxSlope": 20, "cellSize": 0.25, "cellHeight": 0.05 },
                  { "name": "visitor" } ]
    })";
    const BakeFileReadResult read = ReadBakeFile(text, "lot.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    const BakeFile& f = read.file;
    // The quad adds four vertices and the triangle list three; they share one vertex array.
    EXPECT_EQ(f.input.vertices.size(), 4u + 3u);
    ASSERT_EQ(f.input.triangles.size(), 3u);
    // The quad becomes triangles 0 and 1, so the listed triangle is number 2. Its indices count
    // from its own list and are shifted by the quad's four vertices: {0, 2, 1} becomes {4, 6, 5}.
    EXPECT_EQ(f.input.triangles[2], (std::array<std::uint32_t, 3>{4, 6, 5}));
    ASSERT_EQ(f.input.walkableBoxes.size(), 1u);
    EXPECT_EQ(f.input.walkableBoxes[0].min, glm::vec3(0, -1, 10));
    ASSERT_EQ(f.input.obstacles.size(), 1u);
    EXPECT_EQ(f.input.obstacles[0].max, glm::vec3(10, 3, 8));
    ASSERT_EQ(f.graphs.size(), 2u);
    EXPECT_EQ(f.graphs[0].name, "car");
    EXPECT_FLOAT_EQ(f.graphs[0].agent.maxSlopeDegrees, 20.0f);
    EXPECT_FLOAT_EQ(f.graphs[0].cellSize, 0.25f);
    EXPECT_EQ(f.graphs[1].name, "visitor");
    // Compared with a default-constructed BakeSettings instead of a number, so the test follows a
    // change of the default.
    EXPECT_FLOAT_EQ(f.graphs[1].agent.radius, BakeSettings{}.agent.radius);
}

// Leaving out the agents key gives one default graph, whereas an empty agents list is an error, as
// the table of mistakes below shows.
TEST(BakeInputReaderTest, WithoutAgentsOneDefaultGraphIsBaked) {
    const BakeFileReadResult read = ReadBakeFile(
        R"({"version": 1, "quads": [{"corners": [[0,0,0],[1,0,0],[1,0,1],[0,0,1]]}]})", "a.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    ASSERT_EQ(read.file.graphs.size(), 1u);
    EXPECT_EQ(read.file.graphs[0].name, "default");
}

TEST(BakeInputReaderTest, MistakesNameTheFileThePlaceAndTheFault) {
    // A valid quad added to many cases, so that the mistake under test is the one reported and not
    // missing geometry.
    const std::string quad = R"("quads": [{"corners": [[0,0,0],[9,0,0],[9,0,9],[0,0,9]]}])";
    struct Case {
        std::string text;
        const char* message;
    };
    const Case cases[] = {
        {"{\n  \"version\": 1,\n  \"quads\": [,]\n}", "m.json: line 3, column 13: syntax error"},
        {"[1, 2]", "m.json: /: expected an object"},
        // Found by the fuzzer: a number past the range of a double once escaped as an exception.
        {"[33333333333300000057859E5397628242]", "m.json: [json.exception.out_of_range"},
        {"{" + quad + "}", "m.json: /: \"version\" is missing"},
        {R"({"version": 2, )" + quad + "}", "m.json: /version: format version 2 is not supported"},
        {R"({"version": 1, "obstacle": [], )" + quad + "}", "m.json: /: unknown key \"obstacle\""},
        {R"({"version": 1, "obstacles": [], "obstacles": [], )" + quad + "}",
         "m.json: /obstacles: this key appears twice"},
        {R"({"version": 1, "agents": [{"name": "a", "name": "b"}], )" + quad + "}",
         "m.json: /agents/0/name: this key appears twice"},
        {R"({"version": 1})", "m.json: /: no walkable geometry"},
        {R"({"version": 1, "quads": [{"corners": [[0,0,0],[1,0,0],[1,0,1]]}]})",
         "m.json: /quads/0/corners: expected four corners"},
        {R"({"version": 1, "quads": [{"corners": [[0,0,0],[1,0,0],[0,0,1],[1,0,1]]}]})",
         "m.json: /quads/0/corners: the corners are not in order"},
        {R"({"version": 1, "quads": [{"name": "q", "corners": [[0,0,0],[1,0,0],[2,0,0],[3,0,0]]}]})",
         "m.json: /quads/0/corners: the quad has no area (quad 'q')"},
        {R"({"version": 1, "quads": [{"corners": [[0,0,0],[1,0,0],[1,"0",1],[0,0,1]]}]})",
         "m.json: /quads/0/corners/2: expected [x, y, z]"},
        {R"({"version": 1, "boxes": [{"min": [0,0,0], "max": [1,0,1]}]})",
         "m.json: /boxes/0/max: max is not above min on the y axis"},
        {R"({"version": 1, "boxes": [{"min": [0,0,0]}]})", "m.json: /boxes/0: \"max\" is missing"},
        {R"({"version": 1, "boxes": [{"min": [0,0,0], "max": [1e9,1,1]}]})",
         "m.json: /boxes/0/max: coordinate 1000000000 is beyond"},
        {R"({"version": 1, "triangles": {"vertices": [[0,0,0],[1,0,0],[1,0,1]], "indices": [[0,1,3]]}})",
         "m.json: /triangles/indices/0: index 3 is not a vertex of the 3 given"},
        {R"({"version": 1, "triangles": {"vertices": [[0,0,0],[1,0,0],[1,0,1]], "indices": [[0,1,1.5]]}})",
         "m.json: /triangles/indices/0: index 1.5"},
        {R"({"version": 1, "agents": [], )" + quad + "}", "m.json: /agents: expected 1 to 16"},
        {R"({"version": 1, "agents": [{"radius": "big"}], )" + quad + "}",
         "m.json: /agents/0/radius: expected a number"},
        {R"({"version": 1, "agents": [{"maxSlope": 90}], )" + quad + "}",
         "m.json: /agents/0/maxSlope: 90 is outside [0, 89]"},
        {R"({"version": 1, "agents": [{"height": 1, "maxClimb": 2}], )" + quad + "}",
         "m.json: /agents/0/maxClimb: max climb 2 m is above the agent height"},
        {R"({"version": 1, "agents": [{}, {}], )" + quad + "}",
         "m.json: /agents/1/name: \"default\" is already the name of /agents/0"},
        {R"({"version": 1, "agents": [{"name": "a-name-that-is-longer-than-31-bytes"}], )" + quad +
             "}",
         "m.json: /agents/0/name: a graph name is 1 to 31"},
    };
    for (const Case& c : cases) {
        const BakeFileReadResult read = ReadBakeFile(c.text, "m.json");
        EXPECT_FALSE(read.Ok()) << c.text;
        // rfind with position 0 can match only at the start, so this is a prefix test. The
        // expected messages can stop early and leave the rest of the wording free.
        EXPECT_EQ(read.error.rfind(c.message, 0), 0u)
            << "expected \"" << c.message << "\"\n     got \"" << read.error << "\"";
    }
}

}  // namespace
}  // namespace lotmerge::nav
