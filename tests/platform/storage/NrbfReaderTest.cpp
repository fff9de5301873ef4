/*
 * Tests the NRBF reader from two sides. SampleGraph goes through the writer to give a valid
 * stream, which is read back, cut at each length and damaged byte by byte. Hand-built streams,
 * usually begun with Root(), then supply malformed input that the writer is not asked to produce,
 * each paired with a fragment of the error it must cause. ReadError turns that failure into text
 * for the damage and nesting tests. The last tests cover the nesting limit and references that
 * point forward, backward or at a shared object.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/storage/NrbfBytes.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"

namespace lotmerge::storagetest {

using namespace storage::nrbf;
using storage::FormatError;

namespace {

// The shape of a save file: a root with a value record inline, a list object referring to an
// array of value records, each holding a byte array by reference.
Graph SampleGraph(int elements = 3) {
    // Member types name classes by text, while objects name their class by the index AddClass
    // returned. Values follow the order of the member names.
    Graph g;
    const auto text = g.AddClass({"T.Text",
                                  "L",
                                  {"len", "bytes"},
                                  {MemberType::Primitive(PrimitiveType::UInt16),
                                   MemberType::PrimitiveArray(PrimitiveType::Byte)}});
    const auto item =
        g.AddClass({"T.Item",
                    "L",
                    {"Id", "Name", "On"},
                    {MemberType::Primitive(PrimitiveType::Int32), MemberType::Class("T.Text", "L"),
                     MemberType::Primitive(PrimitiveType::Boolean)}});
    const auto list = g.AddClass(
        {"List`1[[T.Item, L]]",
         "",
         {"_items", "_size", "_version"},
         {MemberType::Class("T.Item[]", "L"), MemberType::Primitive(PrimitiveType::Int32),
          MemberType::Primitive(PrimitiveType::Int32)}});
    const auto root =
        g.AddClass({"T.Root",
                    "L",
                    {"Coins", "Inner", "Items", "None"},
                    {MemberType::Primitive(PrimitiveType::Int64), MemberType::Class("T.Item", "L"),
                     MemberType::SystemClass("List`1[[T.Item, L]]"),
                     MemberType::SystemClass("List`1[[T.Item, L]]")}});
    // Builds from the inside out, since a parent needs the indexes of its parts: bytes, then text,
    // then item. The text is inline in the item, but its byte array is a reference.
    auto makeItem = [&](int id) {
        // Four bytes of storage with two in use, so the length member says 2 and readers of the
        // text must cut off the padding.
        std::uint8_t block[4] = {'a', 'b', 0, 0};
        const NodeIndex bytes = g.AddPrimitiveArray(PrimitiveType::Byte, block, 4);
        const NodeIndex t = g.AddObject(text, {Value::UInt16(2), Value::Ref(bytes)});
        return g.AddObject(item, {Value::Int32(id), Value::Inline(t), Value::Bool(id % 2 == 1)});
    };
    std::vector<Value> items;
    for (int i = 0; i < elements; ++i)
        items.push_back(Value::Inline(makeItem(i)));
    // The array, the list and the root come last for the same reason. The list points to the array
    // by reference, while the array holds its items inline.
    const NodeIndex arr = g.AddObjectArray(MemberType::Class("T.Item", "L"), items);
    const NodeIndex l =
        g.AddObject(list, {Value::Ref(arr), Value::Int32(elements), Value::Int32(elements)});
    // The coin value does not fit in 32 bits, so a reader that shortened it would be noticed. Item
    // 99 is odd, which makes its On flag true.
    g.root = g.AddObject(root, {Value::Int64(1234567890123), Value::Inline(makeItem(99)),
                                Value::Ref(l), Value::Null()});
    return g;
}

std::string ReadError(const std::vector<std::uint8_t>& bytes, ReadLimits limits = {}) {
    try {
        // Only FormatError is turned into text; another exception escapes and fails the test.
        Read(bytes, limits);
    } catch (const FormatError& e) {
        return e.what();
    }
    // Contains none of the expected fragments, so a stream that is accepted by mistake fails the
    // caller's search.
    return "(read fine)";
}

}  // namespace

TEST(NrbfReader, ReadsWhatTheWriterWroteAndWritesItBackUnchanged) {
    const auto bytes = Write(SampleGraph());
    const Graph g = Read(bytes);
    const Node& root = g.At(g.root);
    EXPECT_EQ(g.ClassOf(root).name, "T.Root");
    EXPECT_EQ(g.ClassOf(root).library, "L");
    EXPECT_EQ(root.values[0].AsInt64(), 1234567890123);
    EXPECT_TRUE(root.values[3].IsNull());
    const Node& inner = g.At(root.values[1].node);
    EXPECT_EQ(root.values[1].kind, Value::Kind::Inline);
    EXPECT_EQ(inner.values[0].AsInt32(), 99);
    EXPECT_TRUE(inner.values[2].AsBool());
    // Follows the reference from root to list, then from list to array. The items are inline
    // there, yet they are still nodes of their own, reached by index.
    const Node& list = g.At(root.values[2].node);
    const Node& arr = g.At(list.values[0].node);
    ASSERT_EQ(arr.values.size(), 3u);
    const Node& second = g.At(arr.values[1].node);
    EXPECT_EQ(second.values[0].AsInt32(), 1);
    EXPECT_EQ(g.ClassOf(second).name, "T.Item");
    // Two steps: the item's inline text record, then the byte array that record refers to.
    const Node& text = g.At(g.At(second.values[1].node).values[1].node);
    EXPECT_EQ(text.kind, Node::Kind::PrimitiveArray);
    EXPECT_EQ(text.Text().substr(0, 2), "ab");
    // Comparing whole streams also covers what is not checked above, such as member names and
    // declared types.
    EXPECT_EQ(Write(g), bytes);
}

TEST(NrbfReader, EveryCutShortStreamFailsWithAnOffsetInsideTheFile) {
    const auto bytes = Write(SampleGraph());
    // Starts with an empty stream and ends one byte short, so even losing just the final byte must
    // be noticed.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        const std::vector<std::uint8_t> cut(bytes.begin(), bytes.begin() + n);
        try {
            Read(cut);
            ADD_FAILURE() << "a stream cut to " << n << " bytes was read";
        } catch (const FormatError& e) {
            // An offset equal to n is allowed: it marks the end of the cut stream, where the next
            // byte was expected. For the empty stream only 0 passes.
            EXPECT_LE(e.Offset(), n) << e.what();
        }
    }
}

TEST(NrbfReader, EverySingleByteChangeIsReadOrRejectedNeverCrashes) {
    const auto bytes = Write(SampleGraph(2));
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Flips the lowest bit, the highest bit or all eight: a byte 04 becomes 05, 84 or FB. The
        // high bit matters in string lengths, where it means that another byte follows, and in the
        // last byte of an integer, where it is the sign.
        for (std::uint8_t x : {0x01, 0x80, 0xFF}) {
            auto damaged = bytes;
            damaged[i] ^= x;
            try {
                // The result is ignored, as some changes leave a valid stream, for example one
                // inside the coin value. Only FormatError may come out; another exception fails
                // the test.
                Read(damaged);
            } catch (const FormatError&) {
            }
        }
    }
}

// The name becomes part of the test's name, so it must be unique and made of letters and digits.
// The stream is built when the test runs, not when the cases are listed.
struct DamageCase {
    const char* name;
    std::function<NrbfBytes()> build;
    const char* fragment;
};

class NrbfReaderDamage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(NrbfReaderDamage, IsRejectedWithItsReason) {
    const std::string error = ReadError(GetParam().build().b);
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
    // Searching backwards from position 0 can match only at the start, so this demands that the
    // message begins with its byte offset.
    EXPECT_EQ(error.rfind("at byte ", 0), 0u) << error;
}

// Leaves id 1 for the root object, as the header says, and uses up id 2 for the library. Objects
// added by the cases must avoid 2 unless the clash is the point.
NrbfBytes Root() {
    NrbfBytes s;
    s.Header().Library(2);
    return s;
}

// The lambdas return by value, so a chain on a temporary is copied out before the temporary dies.
// Where a count is huge, as with 2147483647 elements in a stream of a few dozen bytes, the reader
// must refuse it before reserving memory. For primitive arrays the remaining bytes set the bound.
// A null run can fill a large object array with very few bytes, so that case needs a separate
// budget.
INSTANTIATE_TEST_SUITE_P(
    Streams, NrbfReaderDamage,
    ::testing::Values(
        DamageCase{"NoHeader", [] { return NrbfBytes().U8(12).I32(2).Str("L").End(); },
                   "does not start with its header"},
        DamageCase{"WrongVersion",
                   [] { return NrbfBytes().U8(0).I32(1).I32(-1).I32(2).I32(0).End(); },
                   "format version 2.0"},
        DamageCase{"UnknownRecordKind", [] { return Root().U8(0x2A); }, "unknown record kind 42"},
        DamageCase{"SecondHeader", [] { return Root().Header(); },
                   "(SerializedStreamHeader) is not allowed at the top level"},
        DamageCase{"ReferenceAtTopLevel", [] { return Root().U8(9).I32(1).End(); },
                   "(MemberReference) is not allowed at the top level"},
        DamageCase{"MembersWithoutTypes",
                   [] { return Root().U8(3).I32(1).Str("A").I32(0).I32(2).End(); },
                   "carries no member types"},
        DamageCase{"RemotingRecord", [] { return Root().U8(21); }, "remoting"},
        DamageCase{"EndInsideMember",
                   [] {
                       NrbfBytes s = Root();
                       // Declares one member o of kind 2, Object, in library 2. The end record
                       // then stands where the value of o should be.
                       s.U8(5).I32(1).Str("A").I32(1).Str("o").U8(2).I32(2);
                       return s.End();
                   },
                   "(MessageEnd) is not allowed for a member of type Object"},
        DamageCase{"NullRunInClassMember",
                   [] {
                       NrbfBytes s = Root();
                       // Ends with record 13, a run of two nulls, in place of the single value.
                       // Runs are accepted only as array elements.
                       s.U8(5).I32(1).Str("A").I32(1).Str("o").U8(2).I32(2).U8(13).U8(2);
                       return s.End();
                   },
                   "not allowed outside an array"},
        DamageCase{"ClassWhereStringDeclared",
                   [] {
                       NrbfBytes s = Root();
                       s.U8(5).I32(1).Str("A").I32(1).Str("s").U8(1).I32(2);
                       // Class B is well formed in itself; it is refused because the member s was
                       // declared as a String.
                       s.IntClass(-3, "B", {});
                       return s.End();
                   },
                   "not allowed for a member of type String"},
        // The string is defined in a String[] and referred to from an Object[] member, which
        // could not hold it inline where the writer would put it.
        DamageCase{"StringReferencedFromObjectArrayMember",
                   [] {
                       NrbfBytes s = Root();
                       s.U8(5).I32(1).Str("A").I32(2).Str("a").Str("o").U8(6).U8(5).I32(2);
                       // References 3 and 4 both lead to things that exist, so the dangling check
                       // cannot be what rejects this stream. The declared type of the second
                       // member is.
                       s.U8(9).I32(3).U8(9).I32(4);
                       s.U8(17).I32(3).I32(1).U8(6).I32(4).Str("x");
                       return s.End();
                   },
                   "a member of type Object[] refers to string 4"},
        DamageCase{"StringReferencedFromSystemClassMember",
                   [] {
                       NrbfBytes s = Root();
                       s.U8(5).I32(1).Str("A").I32(2).Str("s").Str("c").U8(1).U8(4).Str("C");
                       // The first two numbers end the layout: the library of member type C, then
                       // that of A. The values are string 3 inline and a reference to object 4,
                       // defined next, whose own member t points back to string 3.
                       s.I32(2).I32(2).U8(6).I32(3).Str("x").U8(9).I32(4);
                       s.U8(5).I32(4).Str("C").I32(1).Str("t").U8(3).Str("T").I32(2).U8(9).I32(3);
                       return s.End();
                   },
                   "a member of type system class T refers to string 3"},
        DamageCase{"StringPastEnd", [] { return Root().U8(6).I32(1).U8(50).Str("abc"); },
                   "a string of 50 bytes runs past the end"},
        DamageCase{"MalformedLengthPrefix",
                   [] { return Root().U8(6).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x7F); },
                   "the length of a string is malformed"},
        DamageCase{"InvalidUtf8Name",
                   [] { return NrbfBytes().Header().U8(12).I32(2).U8(2).U8(0xC3).U8(0x28).End(); },
                   "a library name is not valid UTF-8"},
        DamageCase{"NegativeMemberCount", [] { return Root().U8(5).I32(1).Str("A").I32(-1); },
                   "the member count is negative"},
        DamageCase{"MemberCountPastEnd",
                   [] { return Root().U8(5).I32(1).Str("A").I32(1000).End(); },
                   "the member count 1000 runs past the end"},
        DamageCase{"PrimitiveArrayPastEnd",
                   [] { return Root().U8(15).I32(1).I32(0x7FFFFFFF).U8(2).U8(0).End(); },
                   "array length 2147483647 of Byte runs past the end"},
        DamageCase{"ObjectArrayBeyondBudget",
                   [] { return Root().U8(16).I32(1).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).End(); },
                   "more than the file can hold"},
        DamageCase{"NullRunOverflowsArray",
                   [] { return Root().U8(16).I32(1).I32(3).U8(13).U8(4).End(); },
                   "a run of 4 nulls overflows the array of length 3"},
        DamageCase{"ZeroNullRun", [] { return Root().U8(16).I32(1).I32(3).U8(13).U8(0).End(); },
                   "a run of 0 nulls"},
        DamageCase{"RankTwoArray",
                   [] { return Root().U8(7).I32(1).U8(2).I32(2).I32(1).I32(1).U8(2).End(); },
                   "array shape 2 is not supported"},
        DamageCase{
            "DecimalMember",
            [] { return Root().U8(5).I32(1).Str("A").I32(1).Str("d").U8(0).U8(5).I32(2).End(); },
            "primitive type Decimal is not supported"},
        DamageCase{"UnknownMemberTypeKind",
                   [] { return Root().U8(5).I32(1).Str("A").I32(1).Str("d").U8(9).I32(2).End(); },
                   "member type kind 9 is unknown"},
        DamageCase{
            "BooleanOutOfRange",
            [] {
                // The final 2 is the value of f; the bytes 0 and 1 before the library id declare
                // it as a primitive Boolean.
                return Root().U8(5).I32(1).Str("A").I32(1).Str("f").U8(0).U8(1).I32(2).U8(2).End();
            },
            "a Boolean holds 2"},
        DamageCase{"UndeclaredLibrary",
                   [] { return NrbfBytes().Header().IntClass(1, "A", {}, 7).End(); },
                   "library 7 has not been declared"},
        DamageCase{"UnknownMetadata", [] { return Root().U8(1).I32(1).I32(5).End(); },
                   "the class metadata of object 5 has not been declared"},
        DamageCase{"RepeatedMemberName",
                   [] {
                       // Three values are supplied for three members, so the repeated name is the
                       // only thing wrong.
                       return Root().IntClass(1, "A", {"x", "y", "x"}).I32(1).I32(2).I32(3).End();
                   },
                   "member x of A appears twice"},
        DamageCase{"RepeatedObjectId",
                   [] {
                       NrbfBytes s = Root();
                       s.U8(5).I32(1).Str("A").I32(2).Str("p").Str("q").U8(2).U8(2).I32(2);
                       s.U8(9).I32(3).U8(9).I32(3);
                       // The first string already satisfies both references. The second one reuses
                       // its id, which would leave unclear what 3 means.
                       s.U8(6).I32(3).Str("x").U8(6).I32(3).Str("y");
                       return s.End();
                   },
                   "id 3 is used twice"},
        DamageCase{"ObjectIdOfLibrary", [] { return Root().IntClass(2, "A", {}).End(); },
                   "id 2 is used twice"},
        DamageCase{"DanglingReference",
                   [] {
                       NrbfBytes s = Root();
                       // A reference may point forward, so an unknown id is not yet an error when
                       // it is read. That 77 is missing is certain only once the records have
                       // ended.
                       s.U8(5).I32(1).Str("A").I32(1).Str("o").U8(2).I32(2).U8(9).I32(77);
                       return s.End();
                   },
                   "the reference to object 77 dangles"},
        DamageCase{"ReferenceToLibrary",
                   [] {
                       NrbfBytes s = Root();
                       // Id 2 is known, but as a library. Libraries and objects share one range of
                       // ids, yet only an object can be the target of a reference.
                       s.U8(5).I32(1).Str("A").I32(1).Str("o").U8(2).I32(2).U8(9).I32(2);
                       return s.End();
                   },
                   "the reference to object 2 dangles"},
        DamageCase{"MissingRoot", [] { return Root().IntClass(4, "A", {}).End(); },
                   "the root object 1 is not in the stream"},
        DamageCase{"UnreferencedObject",
                   [] { return Root().IntClass(1, "A", {}).U8(6).I32(3).Str("x").End(); },
                   "nothing refers to object 3"},
        DamageCase{"TrailingBytes", [] { return Root().IntClass(1, "A", {}).End().U8(0).U8(0); },
                   "2 bytes follow the end record"},
        DamageCase{"NoEndRecord", [] { return Root().IntClass(1, "A", {}); },
                   "the file ends inside a record kind"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(NrbfReader, NestingDeeperThanTheLimitIsRejected) {
    // Value records inline in value records, 6 deep below the root.
    auto nested = [](int depth) {
        NrbfBytes s = Root();
        // Class N has one member of its own type, so a record can contain another of the same
        // class. The root is object 1 and supplies the layout for the rest.
        s.U8(5).I32(1).Str("N").I32(1).Str("n").U8(4).Str("N").I32(2).I32(2);
        // Record kind 1 reuses the layout of object 1 and adds only a new id, here -10, -11 and so
        // on, so one more level costs nine bytes.
        for (int i = 0; i < depth; ++i)
            s.U8(1).I32(-10 - i).I32(1);
        // A null as the innermost value ends the chain.
        s.U8(10);
        return s.End();
    };
    // The limit counts levels below the root: six nested records pass with a limit of 6 and the
    // seventh is refused.
    EXPECT_NO_THROW(Read(nested(6).b, {.maxDepth = 6}));
    EXPECT_NE(ReadError(nested(7).b, {.maxDepth = 6}).find("nest deeper than 6 levels"),
              std::string::npos);
    // The default cap keeps a long chain from exhausting the stack.
    EXPECT_NE(ReadError(nested(100000).b).find("nest deeper than 32"), std::string::npos);
}

TEST(NrbfReader, ReadsForwardAndBackwardReferencesAndSharedObjects) {
    NrbfBytes s = Root();
    // Members p and q are Strings and r is an Object, in library 2.
    s.U8(5).I32(1).Str("A").I32(3).Str("p").Str("q").Str("r").U8(1).U8(1).U8(2).I32(2);
    // p defines string 3 inline, q refers back to it and r refers ahead to string 4, which follows
    // as a record of its own.
    s.U8(6).I32(3).Str("x").U8(9).I32(3).U8(9).I32(4);
    s.U8(6).I32(4).Str("later");
    const Graph g = Read(s.End().b);
    const Node& root = g.At(g.root);
    // Equal indexes show that both members share one node, not two copies with the same text.
    EXPECT_EQ(root.values[0].node, root.values[1].node);
    EXPECT_EQ(g.At(root.values[2].node).Text(), "later");
}

}  // namespace lotmerge::storagetest
