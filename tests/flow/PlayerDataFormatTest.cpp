/*
 * Tests the binary save format in both directions. Saved player data must parse back to the same
 * values and the same bytes, and a file that breaks the schema must be refused with a message
 * naming what is wrong. For the refusals, a sample profile is turned into a graph of records, one
 * case edits that graph in place, and the result is written to bytes and parsed again. The helpers
 * keep a class's metadata and its nodes in step, so that each edit breaks just what its case is
 * about. The last tests cover the surrogate that stores a colour as four named singles.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "flow/ColorSerializationSurrogate.h"
#include "flow/ProfileTestSupport.h"
#include "platform/storage/BinaryFormatter.h"

namespace lotmerge::flowtest {

using namespace storage::nrbf;
using storage::FormatError;

namespace {

// Linear search that returns the first index with this name. An unknown name throws instead of
// returning a sentinel, so a misspelt class in a damage case fails the test rather than leaving
// the graph intact.
std::uint32_t ClassNamed(const Graph& g, std::string_view name) {
    for (std::uint32_t i = 0; i < g.classes.size(); ++i)
        if (g.classes[i].name == name) return i;
    throw std::logic_error("no class " + std::string(name));
}

// The first node of a class (in creation order).
Node& FirstOf(Graph& g, std::string_view className) {
    const std::uint32_t c = ClassNamed(g, className);
    // The kind has to be checked along with the type: an array node's type is an index into
    // arrayTypes, not into classes, so the same number could belong to an unrelated array.
    for (Node& n : g.nodes)
        if (n.kind == Node::Kind::Class && n.type == c) return n;
    throw std::logic_error("no node of " + std::string(className));
}

// Looks the node up through g.root on each call, so it follows the root when a case points it
// elsewhere.
Node& Root(Graph& g) {
    return g.nodes[g.root];
}

// Member i of a class's metadata and of every node of it.
void RemoveMember(Graph& g, std::string_view className, std::size_t i) {
    // Names, types and node values are parallel lists joined by index. Member i must go from all
    // three, or the later values would be paired with the wrong names. The index is not checked,
    // so i must be smaller than the member count.
    const std::uint32_t c = ClassNamed(g, className);
    auto& info = g.classes[c];
    info.memberNames.erase(info.memberNames.begin() + std::ptrdiff_t(i));
    info.memberTypes.erase(info.memberTypes.begin() + std::ptrdiff_t(i));
    for (Node& n : g.nodes)
        if (n.kind == Node::Kind::Class && n.type == c)
            n.values.erase(n.values.begin() + std::ptrdiff_t(i));
}

// Moves name, type and value together, so that each value still belongs to its own name and the
// order is the only thing that differs from the schema.
void SwapMembers(Graph& g, std::string_view className, std::size_t i, std::size_t j) {
    const std::uint32_t c = ClassNamed(g, className);
    auto& info = g.classes[c];
    std::swap(info.memberNames[i], info.memberNames[j]);
    std::swap(info.memberTypes[i], info.memberTypes[j]);
    for (Node& n : g.nodes)
        if (n.kind == Node::Kind::Class && n.type == c) std::swap(n.values[i], n.values[j]);
}

// The byte block of the first text of the first building.
Node& FirstTextBlock(Graph& g) {
    // In a text record, value 0 is the length in bytes and value 1 refers to the node of the byte
    // block. The returned reference lets a case edit the block in place.
    return g.nodes[FirstOf(g, "Text.FixedText128").values[1].node];
}

// One way to spoil a good graph. The name becomes the suffix of the test's name, so it has to be
// unique and made of letters, digits or underscores; the fragment is a part of the expected error
// message, not the whole of it.
struct SchemaCase {
    const char* name;
    std::function<void(Graph&)> damage;
    const char* fragment;
};

// Holds no state of its own; it only gives the parameterised test its SchemaCase.
class PlayerDataFormatDamage : public ::testing::TestWithParam<SchemaCase> {};

TEST(PlayerDataFormat, RoundTripsEveryValue) {
    // The default PlayerData covers the other extreme from the sample: its lists are absent, which
    // the format must keep apart from lists that are empty.
    for (PlayerData d : {SampleProfile(), PlayerData()}) {
        const auto bytes = SaveBytes(d);
        EXPECT_EQ(Values(ParseSave(bytes)), Values(d));
        // Comparing bytes as well as values shows that encoding is repeatable: a parsed save
        // written again gives the identical file.
        EXPECT_EQ(SaveBytes(ParseSave(bytes)), bytes);
    }
}

TEST(PlayerDataFormat, TextsUpToTheirCapacityAndMultiByteCharactersSurvive) {
    PlayerData d;
    // The last character takes two bytes, so 124 characters fill the 125 bytes a text can hold.
    // The limit counts bytes, and a multi-byte character may end exactly on it.
    const std::string longest = std::string(123, 'x') + "é";  // 125 bytes
    d.CarParkingDayData.emplace();
    d.CarParkingDayData->push_back({1, Text::FixedText128(longest)});
    // Three characters of three bytes and one of four, 13 bytes in all.
    d.CarParkingDayData->push_back({2, "日本語🚗"});
    d.CarParkingDayData->push_back({3, ""});
    const PlayerData back = ParseSave(SaveBytes(d));
    EXPECT_EQ((*back.CarParkingDayData)[0].CarDataId.View(), longest);
    EXPECT_EQ((*back.CarParkingDayData)[1].CarDataId.View(), "日本語🚗");
    EXPECT_TRUE((*back.CarParkingDayData)[2].CarDataId.IsEmpty());
}

TEST_P(PlayerDataFormatDamage, IsRejectedWithItsReason) {
    Graph g = PlayerDataFormat::ToGraph(SampleProfile());
    // Both the damage and Write run outside the try block, so an exception from either fails the
    // test and cannot pass for the expected refusal by ParseSave.
    GetParam().damage(g);
    const auto bytes = Write(g);
    try {
        ParseSave(bytes);
        // Reached only when ParseSave accepts the damaged bytes. ADD_FAILURE does not throw, so it
        // does not end up in the handler below.
        ADD_FAILURE() << "read fine";
    } catch (const FormatError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().fragment), std::string::npos) << e.what();
        // The error has to point at a byte that exists in the stream, not at or past its end.
        EXPECT_LT(e.Offset(), bytes.size());
    }
}

// Each entry pairs a single edit with the message it must provoke. The numbers in the edits are
// positions in the member order of the class, so a change to that order means going through these
// indices again.
INSTANTIATE_TEST_SUITE_P(
    Graphs, PlayerDataFormatDamage,
    ::testing::Values(
        SchemaCase{"RootOfAnotherClass",
                   [](Graph& g) { g.classes[Root(g).type].name = "Profile.Other"; },
                   "the root object is Profile.Other (LotMerge, Version=1.0.0.0, Culture=neutral, "
                   "PublicKeyToken=null), not a Profile.PlayerData"},
        SchemaCase{"RootFromAnotherLibrary",
                   [](Graph& g) { g.classes[Root(g).type].library = "Other, Version=1.0.0.0"; },
                   "not a Profile.PlayerData"},
        SchemaCase{"RootIsAnArray",
                   [](Graph& g) {
                       const std::uint8_t b[1] = {0};
                       // AddPrimitiveArray returns the index of the new node, and the root is
                       // redirected to it. The old root and its records stay in the graph but are
                       // no longer what the root names.
                       g.root = g.AddPrimitiveArray(PrimitiveType::Byte, b, 1);
                   },
                   "the root object is a Byte[1]"},
        SchemaCase{"MemberOfTheWrongType",
                   [](Graph& g) {
                       // Changes only the declared type of member 3; the value stored at that
                       // position is left as it was.
                       g.classes[Root(g).type].memberTypes[3] =
                           MemberType::Primitive(PrimitiveType::Int32);
                   },
                   "member SoftCurrency of Profile.PlayerData is Int32, expected Int64"},
        SchemaCase{"MissingMember", [](Graph& g) { RemoveMember(g, "Profile.PlayerData", 6); },
                   "Profile.PlayerData lacks its member SoundDisabled"},
        SchemaCase{"ExtraMember",
                   [](Graph& g) {
                       // The name, the type and the root's value are all inserted at index 2.
                       // Extending the metadata alone would leave the root one value short, which
                       // is a different fault from an unknown member.
                       g.classes[Root(g).type].memberNames.insert(
                           g.classes[Root(g).type].memberNames.begin() + 2, "Gems");
                       g.classes[Root(g).type].memberTypes.insert(
                           g.classes[Root(g).type].memberTypes.begin() + 2,
                           MemberType::Primitive(PrimitiveType::Int32));
                       Root(g).values.insert(Root(g).values.begin() + 2, Value::Int32(5));
                   },
                   "Profile.PlayerData has an unexpected member Gems"},
        SchemaCase{"MembersOutOfOrder",
                   [](Graph& g) { SwapMembers(g, "Data.RateUs.RateUsData", 3, 4); },
                   "member RateUsSessionsPlayed of Data.RateUs.RateUsData is out of order"},
        SchemaCase{"ValueRecordMissing", [](Graph& g) { Root(g).values[7] = Value::Null(); },
                   "RateUsData is null; a Data.RateUs.RateUsData value record was expected"},
        SchemaCase{"ValueRecordOfAnotherClass",
                   [](Graph& g) { Root(g).values[10] = Root(g).values[7]; },
                   "TutorialData is a Data.RateUs.RateUsData"},
        SchemaCase{"ListWrittenAsAnotherList",
                   [](Graph& g) { Root(g).values[11] = Root(g).values[13]; },
                   "Buildings is System.Collections.Generic.List`1[[Cars.CarParkingSaveData"},
        SchemaCase{"ListItemsOfAnotherType",
                   [](Graph& g) {
                       // The class name of a generic list contains the full name of its element
                       // type with its assembly, so this string has to match to the last character
                       // or FirstOf throws.
                       Node& list = FirstOf(g,
                                            "System.Collections.Generic.List`1[[Buildings."
                                            "BuildingSaveData, LotMerge, Version=1.0.0.0, "
                                            "Culture=neutral, PublicKeyToken=null]]");
                       // Value 0 of a list refers to its _items array. The element class is
                       // changed in that array's type while the list's own class name still
                       // promises buildings, so the two disagree.
                       g.arrayTypes[g.nodes[list.values[0].node].type].className =
                           "Cars.CarParkingSaveData";
                   },
                   "the _items of Buildings is an array of class Cars.CarParkingSaveData"},
        SchemaCase{"ListSizeOverItems",
                   [](Graph& g) {
                       // Value 1 of a list is its _size. The sample has two items here, so 3 is
                       // the smallest size that no longer fits.
                       FirstOf(g,
                               "System.Collections.Generic.List`1[[Cars.CarParkingSaveData, "
                               "LotMerge, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null]]")
                           .values[1] = Value::Int32(3);
                   },
                   "the _size 3 of CarParkingDayData does not fit its 2 items"},
        SchemaCase{"TextOverCapacity",
                   [](Graph& g) { FirstOf(g, "Text.FixedText128").values[0] = Value::UInt16(126); },
                   "the text BuildingDataId is 126 bytes long, over the 125 a text128 holds"},
        SchemaCase{"TextNotUtf8",
                   [](Graph& g) {
                       // 0xC3 opens a two-byte UTF-8 sequence and must be followed by a byte from
                       // 0x80 to 0xBF. 0x28 is outside that range, so the pair is invalid wherever
                       // the text goes on from there.
                       FirstTextBlock(g).data[0] = 0xC3;
                       FirstTextBlock(g).data[1] = 0x28;
                   },
                   "the text BuildingDataId is not valid UTF-8"},
        SchemaCase{"TextWithBytesAfterItsEnd", [](Graph& g) { FirstTextBlock(g).data[100] = 'x'; },
                   "the text BuildingDataId has bytes after its end"},
        SchemaCase{"TextBlockTooShort",
                   [](Graph& g) {
                       // Length and data shrink together, so the array agrees with itself and is
                       // merely one byte shorter than the 126 the schema asks for.
                       FirstTextBlock(g).length = 125;
                       FirstTextBlock(g).data.resize(125);
                   },
                   "the text block of BuildingDataId is a Byte[125], not a Byte[126]"},
        SchemaCase{"TextBlockNull",
                   [](Graph& g) { FirstOf(g, "Text.FixedText128").values[1] = Value::Null(); },
                   "the text block of BuildingDataId is null"},
        SchemaCase{"NestedDeeperThanTheGraphAllows",
                   [](Graph& g) {
                       // root > Outer > Inner > text: one level more than an array element
                       // holding its text.
                       const std::string lib(PlayerDataFormat::Library);
                       // The classes are declared from the inside out, and the objects below
                       // follow the same order, because an outer object needs the index of the
                       // node it contains.
                       const auto inner = g.AddClass(
                           {"Inner", lib, {"t"}, {MemberType::Class("Text.FixedText128", lib)}});
                       const auto outer =
                           g.AddClass({"Outer", lib, {"i"}, {MemberType::Class("Inner", lib)}});
                       // A copy of the value, so it does not depend on the graph's nodes staying
                       // in place while the two AddObject calls add more.
                       const Value text = FirstOf(g, "Buildings.BuildingSaveData").values[1];
                       const NodeIndex i = g.AddObject(inner, {text});
                       const NodeIndex o = g.AddObject(outer, {Value::Inline(i)});
                       // Position 7 normally holds RateUsData. Its value and its declared type are
                       // replaced together, so that the declaration matches the record that
                       // follows.
                       Root(g).values[7] = Value::Inline(o);
                       g.classes[Root(g).type].memberTypes[7] = MemberType::Class("Outer", lib);
                   },
                   "records nest deeper than 2 levels"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(PlayerDataFormat, TrailingBytesAfterTheEndRecordAreRejected) {
    auto bytes = SaveBytes(SampleProfile());
    // A single extra byte is enough: the reader must account for the whole input and not stop
    // content at the end record.
    bytes.push_back(0);
    EXPECT_THROW(ParseSave(bytes), FormatError);
}

TEST(ColorSerializationSurrogate, WritesFourSinglesInOrderAndReadsThemByName) {
    const Profile::Surrogates::ColorSerializationSurrogate surrogate;
    storage::SerializationInfo info;
    // The four components differ from one another, and the order of the names is what fixes their
    // order in the file.
    surrogate.GetObjectData({0.25f, 0.5f, 0.75f, 1.0f}, info);
    EXPECT_EQ(info.Names(), (std::vector<std::string>{"r", "g", "b", "a"}));

    // The values are added in reverse, so reading them by position would give a colour with its
    // channels mirrored. Only a lookup by name returns 0.1, 0.2, 0.3, 0.4.
    storage::SerializationInfo shuffled;
    shuffled.AddValue("a", 0.4f);
    shuffled.AddValue("b", 0.3f);
    shuffled.AddValue("g", 0.2f);
    shuffled.AddValue("r", 0.1f);
    EXPECT_EQ(surrogate.SetObjectData(shuffled), (engine::Color{0.1f, 0.2f, 0.3f, 0.4f}));

    // With only "r" present the colour cannot be completed; the surrogate must throw rather than
    // fill in the other channels.
    storage::SerializationInfo partial;
    partial.AddValue("r", 1.0f);
    EXPECT_THROW(surrogate.SetObjectData(partial), storage::SerializationError);
}

TEST(ColorSerializationSurrogate, CarriesAColourThroughTheSerializerOnceSelected) {
    const Profile::Surrogates::ColorSerializationSurrogate surrogate;
    storage::SurrogateSelector selector;
    storage::BinaryFormatter bf;
    Graph g;
    // Without a selector the formatter has no way to store a colour and must say so. The same
    // graph is used again below, after this failed call.
    EXPECT_THROW(bf.SerializeValue(g, engine::Color{}, "Engine.Color", "Engine"),
                 storage::SerializationError);

    selector.AddSurrogate<engine::Color>(surrogate);
    // The formatter is given a pointer to the selector. Both the surrogate and the selector are
    // declared before the formatter and so outlive it.
    bf.SetSurrogateSelector(&selector);
    const engine::Color c{0.1f, 0.2f, 0.3f, 0.9f};
    // A colour has to sit in a record of its own: wrap it as the only member of a root.
    const Value colour = bf.SerializeValue(g, c, "Engine.Color", "Engine");
    const auto holder =
        g.AddClass({"Holder", "Engine", {"c"}, {MemberType::Class("Engine.Color", "Engine")}});
    g.root = g.AddObject(holder, {colour});
    const Graph back = bf.Deserialize(bf.Serialize(g));
    // From the root, value 0 leads to the node of the colour, which is the record the surrogate
    // reads back.
    const Node& inner = back.At(back.At(back.root).values[0].node);
    EXPECT_EQ(bf.DeserializeValue<engine::Color>(back, inner), c);
}

}  // namespace
}  // namespace lotmerge::flowtest
