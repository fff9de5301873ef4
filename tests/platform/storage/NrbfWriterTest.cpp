/*
 * Builds small object graphs by hand, serialises them with Write and compares the bytes with a
 * stream spelled out through NrbfBytes, so a change of layout shows up as a byte difference.
 * Classes and nodes go into a Graph first, and the indices they return are what later values refer
 * to; root is set last. Some cases also pass the bytes through Read and Write again, which must
 * reproduce them exactly. The remaining cases hand Write a graph that breaks its own declarations
 * and expect std::invalid_argument.
 */
#include <gtest/gtest.h>

#include "platform/storage/NrbfBytes.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"

namespace lotmerge::storagetest {

using namespace storage::nrbf;

TEST(NrbfWriter, SmallestClassGraphHasTheFormatsExactLayout) {
    Graph g;
    const auto c = g.AddClass({"A.B", "L", {"x"}, {MemberType::Primitive(PrimitiveType::Int32)}});
    g.root = g.AddObject(c, {Value::Int32(7)});

    NrbfBytes want;
    // The root object takes id 1 and the library id 2, although the library record comes first in
    // the stream.
    want.Header().Library(2, "L").IntClass(1, "A.B", {"x"}).I32(7).End();
    EXPECT_EQ(Write(g), want.b);
}

// Value records inline with negative ids from the running counter, the metadata of a class
// once then ClassWithId, referenced objects after their referrer in first-reference order,
// strings inline at first use then referred to, nulls in object arrays folded into runs.
TEST(NrbfWriter, IdsMetadataReuseAndReferenceOrderFollowBinaryFormatter) {
    Graph g;
    const auto inner =
        g.AddClass({"T.In", "L", {"v"}, {MemberType::Primitive(PrimitiveType::Int16)}});
    const auto root =
        g.AddClass({"T.Root",
                    "L",
                    {"a", "b", "arr", "s", "s2", "objs"},
                    {MemberType::Class("T.In", "L"), MemberType::Class("T.In", "L"),
                     MemberType::PrimitiveArray(PrimitiveType::Byte), MemberType::String(),
                     MemberType::String(), MemberType::ObjectArray()}});
    const std::uint8_t raw[2] = {9, 8};
    const NodeIndex arr = g.AddPrimitiveArray(PrimitiveType::Byte, raw, 2);
    const NodeIndex text = g.AddString("hi");
    const NodeIndex objs = g.AddObjectArray(
        MemberType::Object(), {Value::Null(), Value::Null(), Value::Int32(5), Value::Null()});
    const NodeIndex a = g.AddObject(inner, {Value::Int16(1)});
    const NodeIndex b = g.AddObject(inner, {Value::Int16(2)});
    // Inline embeds a and b as value records inside the root, while Ref gives the target an id of
    // its own. The same text node is passed twice to exercise string sharing.
    g.root = g.AddObject(root, {Value::Inline(a), Value::Inline(b), Value::Ref(arr),
                                Value::Ref(text), Value::Ref(text), Value::Ref(objs)});

    NrbfBytes want;
    want.Header().Library(2, "L");
    want.U8(5).I32(1).Str("T.Root").I32(6);
    for (auto m : {"a", "b", "arr", "s", "s2", "objs"})
        want.Str(m);
    // One type code for each of the six members, in member order. The extra type data follows on
    // the next line, just for the members that need it: name and library id for the two classes,
    // the element type for the byte array.
    want.U8(4).U8(4).U8(7).U8(1).U8(1).U8(5);
    want.Str("T.In").I32(2).Str("T.In").I32(2).U8(2).I32(2);
    // One counter serves everything: root 1, library 2, then the inline values take 3 and 4 with
    // the sign flipped, and arr, text and objs get 5, 6 and 7.
    want.U8(5).I32(-3).Str("T.In").I32(1).Str("v").U8(0).U8(7).I32(2).I16(1);
    // The second T.In carries its own id -4 and points at -3, whose record already holds the class
    // metadata, so just the value 2 follows.
    want.U8(1).I32(-4).I32(-3).I16(2);
    want.U8(9).I32(5);            // arr: referenced, written later
    want.U8(6).I32(6).Str("hi");  // s: inline at first use
    want.U8(9).I32(6);            // s2: the same string
    want.U8(9).I32(7);            // objs
    want.U8(15).I32(5).I32(2).U8(2).U8(9).U8(8);
    // Of the four elements, the two leading nulls become one run with a count of 2, the 5 is
    // written with its type, and the single null at the end needs no count.
    want.U8(16).I32(7).I32(4).U8(13).U8(2).U8(8).U8(8).I32(5).U8(10);
    want.End();
    const auto bytes = Write(g);
    EXPECT_EQ(bytes, want.b);
    EXPECT_EQ(Write(Read(bytes)), bytes);
}

TEST(NrbfWriter, LongNullRunsUseTheInt32Form) {
    Graph g;
    std::vector<Value> nulls(300, Value::Null());
    g.root = g.AddObjectArray(MemberType::Object(), nulls);
    NrbfBytes want;
    // A run of 300 does not fit a one-byte count, so the count is written as four bytes.
    want.Header().U8(16).I32(1).I32(300).U8(14).I32(300).End();
    EXPECT_EQ(Write(g), want.b);
    const Graph back = Read(want.b);
    EXPECT_EQ(back.At(back.root).values.size(), 300u);
}

TEST(NrbfWriter, MalformedGraphIsTheCallersFault) {
    Graph g;
    // No root has been set yet.
    EXPECT_THROW(Write(g), std::invalid_argument);
    const auto c = g.AddClass({"A", "L", {"x"}, {MemberType::Primitive(PrimitiveType::Int32)}});
    // The class declares one member but the object supplies no values.
    g.root = g.AddObject(c, {});
    EXPECT_THROW(Write(g), std::invalid_argument);
}

TEST(NrbfWriter, ValuesTheReaderWouldRejectInTheirDeclaredSlotAreTheCallersFault) {
    // One class member of each declared kind, holding what that kind cannot hold.
    struct Misfit {
        MemberType declared;
        // Takes the graph because the node a misfit refers to must live in the same graph that is
        // written.
        Value (*value)(Graph&);
    };
    const Misfit cases[] = {
        {MemberType::ObjectArray(), [](Graph& g) { return Value::Ref(g.AddString("x")); }},
        {MemberType::StringArray(), [](Graph& g) { return Value::Ref(g.AddString("x")); }},
        {MemberType::Class("B", "L"), [](Graph& g) { return Value::Ref(g.AddString("x")); }},
        {MemberType::String(),
         [](Graph& g) {
             const auto b = g.AddClass({"B", "L", {}, {}});
             return Value::Inline(g.AddObject(b, {}));
         }},
        {MemberType::String(), [](Graph&) { return Value::Int32(7); }},
    };
    for (const Misfit& m : cases) {
        Graph g;
        const auto c = g.AddClass({"A", "L", {"m"}, {m.declared}});
        const Value v = m.value(g);
        g.root = g.AddObject(c, {v});
        EXPECT_THROW(Write(g), std::invalid_argument) << Describe(m.declared);
    }
}

TEST(NrbfWriter, AStringSharedByAnObjectMemberAndAStringArrayIsWrittenOnce) {
    Graph g;
    const NodeIndex s = g.AddString("shared");
    const auto c =
        g.AddClass({"A", "L", {"o", "a"}, {MemberType::Object(), MemberType::StringArray()}});
    const NodeIndex arr = g.AddObjectArray(MemberType::String(), {Value::Ref(s), Value::Ref(s)});
    g.root = g.AddObject(c, {Value::Ref(s), Value::Ref(arr)});
    const auto bytes = Write(g);
    const Graph back = Read(bytes);
    const Node& root = back.At(back.root);
    EXPECT_EQ(back.At(root.values[0].node).Text(), "shared");
    const Node& elements = back.At(root.values[1].node);
    // Sharing is by node: the member and both array elements must come back as one node index, not
    // as three equal strings.
    EXPECT_EQ(elements.values[0].node, root.values[0].node);
    EXPECT_EQ(elements.values[1].node, root.values[0].node);
    EXPECT_EQ(Write(back), bytes);
}

}  // namespace lotmerge::storagetest
