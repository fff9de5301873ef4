/*
 * Turns a profile record into a graph of nodes for .NET's binary object format and back. One
 * static Schema names the classes, their members and their types, and both directions work from
 * it: GraphWriter registers the classes and adds child nodes before the records that hold them,
 * while GraphReader starts at the root and checks a record's class before picking its values by
 * position. Positions in the schema, in Build and in Read must therefore change together. A graph
 * that differs from the schema ends in a FormatError, with no partial record returned.
 */
#include "flow/PlayerDataFormat.h"

#include <fmt/core.h>

#include <algorithm>
#include <string>

#include "platform/storage/FormatError.h"

namespace lotmerge::Profile {
namespace {

using namespace storage::nrbf;
using storage::FormatError;

MemberType I32() {
    return MemberType::Primitive(PrimitiveType::Int32);
}
MemberType I64() {
    return MemberType::Primitive(PrimitiveType::Int64);
}
MemberType Bool() {
    return MemberType::Primitive(PrimitiveType::Boolean);
}
MemberType Ours(std::string name) {
    return MemberType::Class(std::move(name), std::string(PlayerDataFormat::Library));
}
// For kCar this gives System.Collections.Generic.List`1[[Cars.CarParkingSaveData, L]], where L is
// the value of Library. The reader compares the whole string, so even a changed space would make a
// list unreadable.
std::string ListOf(std::string_view element) {
    return fmt::format("System.Collections.Generic.List`1[[{}, {}]]", element,
                       PlayerDataFormat::Library);
}
ClassInfo OurClass(std::string name, std::vector<std::string> members,
                   std::vector<MemberType> types) {
    return {std::move(name), std::string(PlayerDataFormat::Library), std::move(members),
            std::move(types)};
}
// The library stays empty because the list type belongs to the system, and the reader insists on
// that through IsSystem(). The element type inside _items does carry the game's library.
ClassInfo ListClass(const std::string& element) {
    return {
        ListOf(element), {}, {"_items", "_size", "_version"}, {Ours(element + "[]"), I32(), I32()}};
}

// These names go into the save file and are compared when it is read back, so renaming one makes
// existing saves fail to load.
constexpr std::string_view kRateUs = "Data.RateUs.RateUsData";
constexpr std::string_view kTutorial = "Tutorial.TutorialSaveData";
constexpr std::string_view kBuilding = "Buildings.BuildingSaveData";
constexpr std::string_view kUpgrade = "Buildings.BuildingUpgradeSaveData";
constexpr std::string_view kCar = "Cars.CarParkingSaveData";
constexpr std::string_view kText = "Text.FixedText128";

// The classes of the save file, in the order BinaryFormatter meets them.
struct Schema {
    // The order of the members fixes their index in the record: Version is 0, TutorialData is 10
    // and CarParkingDayData is 13. Build lists its values in this order and Read picks them by
    // these numbers, so a member added in the middle shifts all the later ones.
    ClassInfo player = OurClass(
        "Profile.PlayerData",
        {"Version", "CurrentLevel", "ProgressLevel", "SoftCurrency", "UnallocatedCurrency",
         "VibroDisabled", "SoundDisabled", "RateUsData", "TotalSessionsPlayed",
         "TotalBuildingsPurchased", "TutorialData", "Buildings", "BuildingUpgrades",
         "CarParkingDayData"},
        {I32(), I32(), I32(), I64(), I64(), Bool(), Bool(), Ours(std::string(kRateUs)), I32(),
         I32(), Ours(std::string(kTutorial)), MemberType::SystemClass(ListOf(kBuilding)),
         MemberType::SystemClass(ListOf(kUpgrade)), MemberType::SystemClass(ListOf(kCar))});
    ClassInfo rateUs =
        OurClass(std::string(kRateUs),
                 {"RateUsDeniedCompletely", "RateUsFirstCancel", "RateUsSecondCancel",
                  "RateUsLevels", "RateUsSessionsPlayed", "LastCancelTime"},
                 {Bool(), Bool(), Bool(), I32(), I32(), I64()});
    ClassInfo tutorial =
        OurClass(std::string(kTutorial),
                 {"CarDragComplete", "BuildingPurchaseComplete", "BuildingMergeComplete"},
                 {Bool(), Bool(), Bool()});
    ClassInfo building = OurClass(std::string(kBuilding),
                                  {"SpotId", "BuildingDataId", "IsPurchased", "CanBePurchased",
                                   "UpgradeLevel", "PlaySpawnAnim"},
                                  {I32(), Ours(std::string(kText)), Bool(), Bool(), I32(), Bool()});
    ClassInfo upgrade =
        OurClass(std::string(kUpgrade), {"Id", "MaxLevel"}, {Ours(std::string(kText)), I32()});
    ClassInfo car = OurClass(std::string(kCar), {"ParkingSpotId", "CarDataId"},
                             {I32(), Ours(std::string(kText))});
    // A text is a length and a reference to a byte block of fixed size, so short and long ids take
    // the same space.
    ClassInfo text = OurClass(std::string(kText), {"utf8LengthInBytes", "bytes"},
                              {MemberType::Primitive(PrimitiveType::UInt16),
                               MemberType::PrimitiveArray(PrimitiveType::Byte)});
    ClassInfo buildingList = ListClass(std::string(kBuilding));
    ClassInfo upgradeList = ListClass(std::string(kUpgrade));
    ClassInfo carList = ListClass(std::string(kCar));
};

// Built at the first call and shared from then on. The reader remembers the addresses of these
// ClassInfo objects, so they must not move while it works.
const Schema& TheSchema() {
    static const Schema schema;
    return schema;
}

// ---- writing ----

class GraphWriter {
public:
    // Registers the classes up front and keeps their indexes for AddObject. This happens even when
    // the record has no lists, so the class table does not depend on the data.
    explicit GraphWriter(const Schema& s) {
        _player = _g.AddClass(s.player);
        _rateUs = _g.AddClass(s.rateUs);
        _tutorial = _g.AddClass(s.tutorial);
        _building = _g.AddClass(s.building);
        _upgrade = _g.AddClass(s.upgrade);
        _car = _g.AddClass(s.car);
        _text = _g.AddClass(s.text);
        _buildingList = _g.AddClass(s.buildingList);
        _upgradeList = _g.AddClass(s.upgradeList);
        _carList = _g.AddClass(s.carList);
    }

    // Moves the finished graph out at the end, so one writer can serve only one call; ToGraph
    // makes a new one each time.
    Graph Build(const PlayerData& d) {
        // Three nodes per element (record, text, text block), a few for the rest.
        std::size_t elements = 0;
        if (d.Buildings) elements += d.Buildings->size();
        if (d.BuildingUpgrades) elements += d.BuildingUpgrades->size();
        if (d.CarParkingDayData) elements += d.CarParkingDayData->size();
        // With 5 buildings, 2 upgrades and 3 cars this reserves 3 * 10 + 16 = 46 nodes. The
        // elements need 30 and the rest at most 9: the root, two value records, and a list object
        // with its array for each of the three lists.
        _g.nodes.reserve(3 * elements + 16);
        const auto& r = d.RateUsData;
        // A value record is embedded in its owner, but still needs a node of its own. It is added
        // first because the owner's values hold its index.
        const Value rateUs = Value::Inline(_g.AddObject(
            _rateUs, {Value::Bool(r.RateUsDeniedCompletely), Value::Bool(r.RateUsFirstCancel),
                      Value::Bool(r.RateUsSecondCancel), Value::Int32(r.RateUsLevels),
                      Value::Int32(r.RateUsSessionsPlayed), Value::Int64(r.LastCancelTime)}));
        const auto& t = d.TutorialData;
        const Value tutorial = Value::Inline(_g.AddObject(
            _tutorial, {Value::Bool(t.CarDragComplete), Value::Bool(t.BuildingPurchaseComplete),
                        Value::Bool(t.BuildingMergeComplete)}));
        // The values must follow the schema's order by hand. Two Bool values swapped here would
        // still have the right types, and the reader's check of names and types could not notice.
        const Value buildings = List(d.Buildings, _buildingList, kBuilding, [&](const auto& b) {
            return _g.AddObject(_building,
                                {Value::Int32(b.SpotId), Text(b.BuildingDataId),
                                 Value::Bool(b.IsPurchased), Value::Bool(b.CanBePurchased),
                                 Value::Int32(b.UpgradeLevel), Value::Bool(b.PlaySpawnAnim)});
        });
        const Value upgrades = List(d.BuildingUpgrades, _upgradeList, kUpgrade, [&](const auto& u) {
            return _g.AddObject(_upgrade, {Text(u.Id), Value::Int32(u.MaxLevel)});
        });
        const Value cars = List(d.CarParkingDayData, _carList, kCar, [&](const auto& c) {
            return _g.AddObject(_car, {Value::Int32(c.ParkingSpotId), Text(c.CarDataId)});
        });
        // Added last, once the values of its members exist; the graph's root index tells the
        // reader where to start.
        _g.root = _g.AddObject(
            _player,
            {Value::Int32(d.Version), Value::Int32(d.CurrentLevel), Value::Int32(d.ProgressLevel),
             Value::Int64(d.SoftCurrency), Value::Int64(d.UnallocatedCurrency),
             Value::Bool(d.VibroDisabled), Value::Bool(d.SoundDisabled), rateUs,
             Value::Int32(d.TotalSessionsPlayed), Value::Int32(d.TotalBuildingsPurchased), tutorial,
             buildings, upgrades, cars});
        return std::move(_g);
    }

private:
    // Writes the whole block whatever the length, because the reader accepts no other block size.
    // The length travels beside it and says how many of the bytes are text.
    Value Text(const Text::FixedText128& t) {
        const NodeIndex block = _g.AddPrimitiveArray(PrimitiveType::Byte, t.Bytes().data(),
                                                     Text::FixedText128::kBlockSize);
        return Value::Inline(_g.AddObject(_text, {Value::UInt16(t.Length()), Value::Ref(block)}));
    }

    // Keeps an absent list apart from an empty one: the first becomes null, the second a list
    // object with an array of no items and a size of 0. Each element is made by the caller's
    // function and embedded in the array.
    template <typename T, typename Element>
    Value List(const std::optional<std::vector<T>>& list, std::uint32_t listClass,
               std::string_view element, Element&& makeElement) {
        if (!list) return Value::Null();
        std::vector<Value> items;
        items.reserve(list->size());
        for (const T& x : *list)
            items.push_back(Value::Inline(makeElement(x)));
        // Taken before the items are moved into the array, after which the vector no longer tells
        // their number.
        const auto size = static_cast<std::int32_t>(items.size());
        const NodeIndex array = _g.AddObjectArray(Ours(std::string(element)), std::move(items));
        // _version counts changes; a list built by adding its elements one by one has this.
        return Value::Ref(
            _g.AddObject(listClass, {Value::Ref(array), Value::Int32(size), Value::Int32(size)}));
    }

    Graph _g;
    std::uint32_t _player, _rateUs, _tutorial, _building, _upgrade, _car, _text, _buildingList,
        _upgradeList, _carList;
};

// ---- reading ----

class GraphReader {
public:
    // Keeps references only, so the graph and the schema must outlive the reader.
    GraphReader(const Graph& g, const Schema& s) : _g(g), _s(s) {}

    PlayerData Read() {
        // Guards the index used on the next line; an empty graph is refused here too, as no index
        // is below 0 nodes.
        if (_g.root >= _g.nodes.size()) throw FormatError(0, "the stream has no root object");
        const Node& root = _g.nodes[_g.root];
        // The kind is tested first because a node's type is an index into the classes only for a
        // class node; for an object array it points into arrayTypes.
        if (root.kind != Node::Kind::Class || _g.ClassOf(root).name != _s.player.name ||
            _g.ClassOf(root).library != _s.player.library)
            Fail(root.offset,
                 fmt::format("the root object is {}, not a {}", Describe(root), _s.player.name));
        // Once this passes, the record has the schema's 14 members with their types, which the
        // fixed indexes and typed reads below rely on.
        Shape(root, _s.player);
        const auto& v = root.values;
        PlayerData d;
        // The version is copied like any other number; no step of the reading depends on it.
        d.Version = v[0].AsInt32();
        d.CurrentLevel = v[1].AsInt32();
        d.ProgressLevel = v[2].AsInt32();
        d.SoftCurrency = v[3].AsInt64();
        d.UnallocatedCurrency = v[4].AsInt64();
        d.VibroDisabled = v[5].AsBool();
        d.SoundDisabled = v[6].AsBool();
        const Node& r = Record(v[7], _s.rateUs, "RateUsData");
        // Filled by position, so the fields of RateUsData must be declared in the schema's order.
        d.RateUsData = {r.values[0].AsBool(),  r.values[1].AsBool(),  r.values[2].AsBool(),
                        r.values[3].AsInt32(), r.values[4].AsInt32(), r.values[5].AsInt64()};
        d.TotalSessionsPlayed = v[8].AsInt32();
        d.TotalBuildingsPurchased = v[9].AsInt32();
        const Node& t = Record(v[10], _s.tutorial, "TutorialData");
        d.TutorialData = {t.values[0].AsBool(), t.values[1].AsBool(), t.values[2].AsBool()};
        // List hands the function only nodes that Record has already checked, so it can read the
        // values by index without tests of its own.
        d.Buildings = List<Buildings::BuildingSaveData>(
            v[11], _s.buildingList, _s.building, "Buildings", [&](const Node& n) {
                Buildings::BuildingSaveData b;
                b.SpotId = n.values[0].AsInt32();
                b.BuildingDataId = Text(n.values[1], "BuildingDataId");
                b.IsPurchased = n.values[2].AsBool();
                b.CanBePurchased = n.values[3].AsBool();
                b.UpgradeLevel = n.values[4].AsInt32();
                b.PlaySpawnAnim = n.values[5].AsBool();
                return b;
            });
        d.BuildingUpgrades = List<Buildings::BuildingUpgradeSaveData>(
            v[12], _s.upgradeList, _s.upgrade, "BuildingUpgrades", [&](const Node& n) {
                return Buildings::BuildingUpgradeSaveData{Text(n.values[0], "Id"),
                                                          n.values[1].AsInt32()};
            });
        d.CarParkingDayData = List<Cars::CarParkingSaveData>(
            v[13], _s.carList, _s.car, "CarParkingDayData", [&](const Node& n) {
                return Cars::CarParkingSaveData{n.values[0].AsInt32(),
                                                Text(n.values[1], "CarDataId")};
            });
        return d;
    }

private:
    // Being marked as never returning lets Text end in a call to it, with no return value after
    // it.
    [[noreturn]] static void Fail(std::size_t at, const std::string& what) {
        throw FormatError(at, what);
    }

    // Words a node for the error messages only. A system class is shown by its name alone, one of
    // the game's by name and library, since a wrong library is also a reason for refusal.
    std::string Describe(const Node& n) const {
        switch (n.kind) {
            case Node::Kind::Class: {
                const ClassInfo& c = _g.ClassOf(n);
                return c.IsSystem() ? c.name : fmt::format("{} ({})", c.name, c.library);
            }
            case Node::Kind::PrimitiveArray:
                return fmt::format("a {}[{}]", PrimitiveName(n.primitive), n.length);
            case Node::Kind::ObjectArray:
                return fmt::format("an array of {}",
                                   storage::nrbf::Describe(_g.arrayTypes[n.type]));
            case Node::Kind::String:
                return "a string";
        }
        return "unknown";
    }

    // The record must be of the expected class with exactly its members, in order and typed.
    void Shape(const Node& n, const ClassInfo& want) const {
        // Records of one class share their metadata: check it once.
        if (_checkedAs.empty()) _checkedAs.resize(_g.classes.size(), nullptr);
        // The cache holds, per class of the graph, the schema class it last matched. With 200
        // buildings sharing one class, the names and types are compared for the first only. A
        // failed check throws before the entry is set, so just matches are remembered.
        if (_checkedAs[n.type] == &want) return;
        const ClassInfo& have = _g.ClassOf(n);
        const auto& hn = have.memberNames;
        const auto& wn = want.memberNames;
        auto contains = [](const std::vector<std::string>& names, const std::string& x) {
            return std::find(names.begin(), names.end(), x) != names.end();
        };
        // Runs to the longer of the two lists, so surplus or missing members at the end are found
        // as well. If the file has only Id where Id and MaxLevel are wanted, index 0 matches and
        // index 1 reports that MaxLevel is lacking.
        for (std::size_t i = 0; i < std::max(hn.size(), wn.size()); ++i) {
            if (i < hn.size() && i < wn.size() && hn[i] == wn[i]) {
                if (!(have.memberTypes[i] == want.memberTypes[i]))
                    Fail(n.offset,
                         fmt::format("member {} of {} is {}, expected {}", hn[i], want.name,
                                     storage::nrbf::Describe(have.memberTypes[i]),
                                     storage::nrbf::Describe(want.memberTypes[i])));
                continue;
            }
            if (i < hn.size() && !contains(wn, hn[i]))
                Fail(n.offset, fmt::format("{} has an unexpected member {}", want.name, hn[i]));
            if (i < wn.size() && !contains(hn, wn[i]))
                Fail(n.offset, fmt::format("{} lacks its member {}", want.name, wn[i]));
            Fail(n.offset,
                 fmt::format("member {} of {} is out of order (expected {} at position {})", hn[i],
                             want.name, wn[i], i));
        }
        _checkedAs[n.type] = &want;
    }

    // A value record written inline, of the expected class.
    const Node& Record(const Value& v, const ClassInfo& want, std::string_view member) const {
        if (v.kind != Value::Kind::Inline)
            Fail(v.offset, fmt::format("{} is {}; a {} value record was expected", member,
                                       v.IsNull() ? "null" : "a reference", want.name));
        const Node& n = _g.nodes[v.node];
        const ClassInfo& c = _g.ClassOf(n);
        // Compared before the members, so a record of another class is reported as such and not as
        // one with odd members.
        if (c.name != want.name || c.library != want.library)
            Fail(n.offset, fmt::format("{} is a {}, not a {}", member, Describe(n), want.name));
        Shape(n, want);
        return n;
    }

    // Checks from the outside in: the record, the reference, the block's kind, element type and
    // size, then the length. Only after that are the bytes used. The member's name is passed along
    // just for the messages.
    Text::FixedText128 Text(const Value& v, std::string_view member) const {
        const Node& n = Record(v, _s.text, member);
        const std::uint16_t length = n.values[0].AsUInt16();
        const Value& block = n.values[1];
        if (block.kind != Value::Kind::Reference)
            Fail(block.offset, fmt::format("the text block of {} is null", member));
        const Node& bytes = _g.nodes[block.node];
        if (bytes.kind != Node::Kind::PrimitiveArray || bytes.primitive != PrimitiveType::Byte ||
            bytes.length != Text::FixedText128::kBlockSize)
            Fail(bytes.offset, fmt::format("the text block of {} is {}, not a Byte[{}]", member,
                                           Describe(bytes), Text::FixedText128::kBlockSize));
        // Must come before the view below, which spans length bytes of the block.
        if (length > Text::FixedText128::kCapacity)
            Fail(n.offset, fmt::format("the text {} is {} bytes long, over the {} a text128 holds",
                                       member, length, Text::FixedText128::kCapacity));
        Text::FixedText128 out;
        // FromRaw fills the result and returns true when it accepts the text. What follows runs
        // only after a refusal, to find out which message fits: broken UTF-8, or else leftover
        // bytes behind the text.
        if (Text::FixedText128::FromRaw(length, bytes.data.data(), out)) return out;
        const std::string_view text(reinterpret_cast<const char*>(bytes.data.data()), length);
        if (!Text::IsValidUtf8(text))
            Fail(bytes.offset, fmt::format("the text {} is not valid UTF-8", member));
        Fail(bytes.offset, fmt::format("the text {} has bytes after its end", member));
    }

    // Follows the two steps the writer made, from list object to item array to elements, and
    // checks the type at each step before going on.
    template <typename T, typename Element>
    std::optional<std::vector<T>> List(const Value& v, const ClassInfo& listClass,
                                       const ClassInfo& element, std::string_view member,
                                       Element&& read) const {
        // Null stays an absent list and does not become an empty one, which mirrors the writer.
        if (v.IsNull()) return std::nullopt;
        if (v.kind != Value::Kind::Reference)
            Fail(v.offset, fmt::format("{} is written inline; a list object was expected", member));
        const Node& list = _g.nodes[v.node];
        if (list.kind != Node::Kind::Class || _g.ClassOf(list).name != listClass.name ||
            !_g.ClassOf(list).IsSystem())
            Fail(list.offset,
                 fmt::format("{} is {}, not a {}", member, Describe(list), listClass.name));
        Shape(list, listClass);
        const Value& itemsRef = list.values[0];
        if (itemsRef.kind != Value::Kind::Reference)
            Fail(itemsRef.offset, fmt::format("the _items of {} is {}", member,
                                              itemsRef.IsNull() ? "null" : "written inline"));
        const Node& items = _g.nodes[itemsRef.node];
        // The array must be declared with exactly this element type; each item is then checked
        // again by Record.
        const MemberType want = MemberType::Class(element.name, element.library);
        if (items.kind != Node::Kind::ObjectArray || !(_g.arrayTypes[items.type] == want))
            Fail(items.offset, fmt::format("the _items of {} is {}, not an array of {}", member,
                                           Describe(items), element.name));
        // Only the size is used from here on. Shape has checked that _version is there and is an
        // Int32, but its value has no effect.
        const std::int32_t size = list.values[1].AsInt32();
        // The array may be longer than the size, since a .NET list keeps spare room as it grows. A
        // size of 3 over 4 slots is accepted, a size of 5 is not, and a negative one is refused
        // before it is cast to an unsigned type.
        if (size < 0 || std::size_t(size) > items.values.size())
            Fail(list.values[1].offset, fmt::format("the _size {} of {} does not fit its {} items",
                                                    size, member, items.values.size()));
        std::vector<T> out;
        out.reserve(std::size_t(size));
        // Stops at the size, so the spare slots behind it, which may be null, are not looked at.
        for (std::int32_t i = 0; i < size; ++i)
            out.push_back(read(Record(items.values[std::size_t(i)], element, member)));
        return out;
    }

    const Graph& _g;
    const Schema& _s;
    // Mutable because the const checking methods fill it. It gets one entry per class of the graph
    // at the first check, null until that class has matched.
    mutable std::vector<const ClassInfo*> _checkedAs;
};

}  // namespace

Graph PlayerDataFormat::ToGraph(const PlayerData& data) {
    return GraphWriter(TheSchema()).Build(data);
}

// Returns a complete record or throws FormatError, so a caller can keep its present data until
// this has succeeded.
PlayerData PlayerDataFormat::FromGraph(const Graph& graph) {
    return GraphReader(graph, TheSchema()).Read();
}

}  // namespace lotmerge::Profile
