// Positions of values by JSON pointer, which every content message relies on.

#include <gtest/gtest.h>

#include "content/loading/JsonPositions.h"

namespace lotmerge::Content {
namespace {

// The text mixes in what a scanner can trip over: braces and a quote inside comments, escaped
// pointer parts and letters of more than one byte. In a pointer "~1" stands for "/" and "~0" for
// "~", so "/a~1b" is the key "a/b". Columns count characters, not bytes: "true" is at 39 although
// the "é" before it takes two bytes.
TEST(JsonPositionsTest, FindsNestedValuesKeysAndFallsBackToTheEnclosingValue) {
    const std::string text =
        "// a comment with { and \"\n"
        "{\n"
        "  \"a/b\": [1, {\"x~\": \"é\", \"y\": /* } */ true}],\n"
        "  \"né\": null\n"
        "}\n";
    const JsonPositions p = JsonPositions::Scan(text);

    struct Case {
        const char* pointer;
        int line;
        int column;
    };
    for (const Case& c :
         {Case{"", 2, 1}, Case{"/a~1b", 3, 10}, Case{"/a~1b/0", 3, 11}, Case{"/a~1b/1", 3, 14},
          Case{"/a~1b/1/x~0", 3, 21}, Case{"/a~1b/1/y", 3, 39}, Case{"/né", 4, 9},
          Case{"/a~1b/1/missing", 3, 14}, Case{"/nothing/at/all", 2, 1}}) {
        const TextPosition at = p.ValueAt(c.pointer);
        EXPECT_EQ(at.Line, c.line) << c.pointer;
        EXPECT_EQ(at.Column, c.column) << c.pointer;
    }
    // A key has its own position, at its opening quote, while ValueAt gives 39 for the same
    // pointer.
    EXPECT_EQ(p.KeyAt("/a~1b/1/y").Column, 26);
    EXPECT_TRUE(p.DuplicateKeys().empty());
}

// The "k" in "a" and the "k" in "b" belong to different objects and do not clash. Only the second
// "k" of "b" is reported, at its own key in column 31.
TEST(JsonPositionsTest, ReportsKeysGivenTwiceInOneObjectOnly) {
    const JsonPositions p = JsonPositions::Scan(R"({"a": {"k": 1}, "b": {"k": 2, "k": 3}})");
    ASSERT_EQ(p.DuplicateKeys().size(), 1u);
    EXPECT_EQ(p.DuplicateKeys()[0].Pointer, "/b/k");
    EXPECT_EQ(p.DuplicateKeys()[0].Position.Column, 31);
    EXPECT_EQ(p.ValueAt("/b/k").Column, 36);  // the later value, which is the one that counts
}

// Broken text never fails the scan. In "[1 2]" the missing comma stops it after the first element,
// so "/0" is found at 2 and "/1" falls back to the array at 1.
TEST(JsonPositionsTest, KeepsWhatItFoundBeforeTextItCannotFollow) {
    struct Case {
        const char* text;
        const char* pointer;
        int column;  // on line 1; 0 when nothing is known
    };
    for (const Case& c : {Case{"", "", 0}, Case{"{", "/a", 1}, Case{"{\"a\": [1, 2", "/a/1", 11},
                          Case{"{\"a\" 1}", "/a", 1}, Case{"[1 2]", "/0", 2},
                          Case{"[1 2]", "/1", 1}, Case{"\"open", "", 1}, Case{"/*", "", 0}}) {
        const TextPosition at = JsonPositions::Scan(c.text).ValueAt(c.pointer);
        EXPECT_EQ(at.Column, c.column) << c.text << " " << c.pointer;
        // Line and column are both 0 when not even a root value was begun.
        EXPECT_EQ(at.Line, c.column == 0 ? 0 : 1) << c.text << " " << c.pointer;
    }
}

// Arrays and objects count towards one depth, and closing brackets lower it again. In "[[], [],
// [[]]]" with a depth of 2, the openings at 2, 6 and 10 are all second level, so the first one
// past it is at 11.
TEST(JsonPositionsTest, FindsTheFirstOpeningPastTheDepthOutsideStringsAndComments) {
    struct Case {
        std::string text;
        std::size_t maxDepth;
        int column;  // on the last line; 0: within the depth
    };
    const Case cases[] = {
        {"[[[]]]", 3, 0},
        {"[[[[]]]]", 3, 4},
        {"[[], [], [[]]]", 2, 11},
        {"{\"[[[[\": [\"{{{{\"]}", 2, 0},
        {"// [[[[\n[/* {{{{ */[[]]]", 2, 13},
        {"{\"a\": {\"b\": {\"c\": [1]}}}", 3, 19},
    };
    for (const Case& c : cases) {
        const auto at = JsonPositions::FirstPastDepth(c.text, c.maxDepth);
        if (c.column == 0) {
            EXPECT_FALSE(at) << c.text;
            continue;
        }
        ASSERT_TRUE(at) << c.text;
        EXPECT_EQ(at->Column, c.column) << c.text;
    }
}

// Deep text keeps one node per value: the positions of the deepest values are still found.
TEST(JsonPositionsTest, DeepTextIsScannedWhole) {
    // Keeping a full pointer for each of these levels would take about 400 million characters (2 +
    // 4 + ... + 40,000).
    const std::size_t depth = 20'000;
    const std::string text = std::string(depth, '[') + "7" + std::string(depth, ']');
    const JsonPositions p = JsonPositions::Scan(text);
    std::string deepest;
    for (std::size_t i = 0; i < depth; ++i)
        deepest += "/0";
    EXPECT_TRUE(p.Contains(deepest));
    EXPECT_EQ(p.ValueAt(deepest).Column, int(depth) + 1);
    EXPECT_EQ(p.ValueAt(deepest + "/0").Column, int(depth) + 1);  // the enclosing value
}

}  // namespace
}  // namespace lotmerge::Content
