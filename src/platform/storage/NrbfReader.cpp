/*
 * Parses an MS-NRBF byte stream into a Graph in one forward pass followed by a linking step. Run
 * reads the header and then the top-level records up to the end record; class records nest through
 * ReadClass and ReadMember, while arrays stand only at the top level. References may point
 * forward, so they are queued in _pending and linked by Resolve once all ids are known. The
 * readers share the cursor _pos, the id table and the growing graph. Malformed input throws
 * FormatError with a byte offset, so the caller gets a complete graph or none.
 */
#include "platform/storage/NrbfReader.h"

#include "platform/storage/Utf8.h"

#include <fmt/core.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace lotmerge::storage::nrbf {
namespace {

// An empty result means that the byte is no known record kind; KindText and Unexpected rely on it.
std::string_view RecordName(std::uint8_t kind) {
    switch (static_cast<RecordType>(kind)) {
        case RecordType::SerializedStreamHeader:
            return "SerializedStreamHeader";
        case RecordType::ClassWithId:
            return "ClassWithId";
        case RecordType::SystemClassWithMembers:
            return "SystemClassWithMembers";
        case RecordType::ClassWithMembers:
            return "ClassWithMembers";
        case RecordType::SystemClassWithMembersAndTypes:
            return "SystemClassWithMembersAndTypes";
        case RecordType::ClassWithMembersAndTypes:
            return "ClassWithMembersAndTypes";
        case RecordType::BinaryObjectString:
            return "BinaryObjectString";
        case RecordType::BinaryArray:
            return "BinaryArray";
        case RecordType::MemberPrimitiveTyped:
            return "MemberPrimitiveTyped";
        case RecordType::MemberReference:
            return "MemberReference";
        case RecordType::ObjectNull:
            return "ObjectNull";
        case RecordType::MessageEnd:
            return "MessageEnd";
        case RecordType::BinaryLibrary:
            return "BinaryLibrary";
        case RecordType::ObjectNullMultiple256:
            return "ObjectNullMultiple256";
        case RecordType::ObjectNullMultiple:
            return "ObjectNullMultiple";
        case RecordType::ArraySinglePrimitive:
            return "ArraySinglePrimitive";
        case RecordType::ArraySingleObject:
            return "ArraySingleObject";
        case RecordType::ArraySingleString:
            return "ArraySingleString";
        case RecordType::MethodCall:
            return "MethodCall";
        case RecordType::MethodReturn:
            return "MethodReturn";
    }
    return {};
}

bool IsValidUtf8Bytes(const std::uint8_t* p, std::size_t size) {
    return IsValidUtf8(std::string_view(reinterpret_cast<const char*>(p), size));
}

// For example, 9 gives "record kind 9 (MemberReference)" and 18 gives "unknown record kind 18".
std::string KindText(std::uint8_t kind) {
    const auto name = RecordName(kind);
    if (name.empty()) return fmt::format("unknown record kind {}", kind);
    return fmt::format("record kind {} ({})", kind, name);
}

// Object ids: BinaryFormatter numbers records densely from 1 (and value records from -1
// down), so a direct table covers every genuine file; other ids fall back to a tree, which keeps
// hostile id choices from costing more than O(log n) each.
class IdTable {
public:
    // `used` separates a claimed id from a slot that exists only because the table grew past it.
    // Claim fills in the offset, NewNode the node and ReadClass the class index.
    struct Entry {
        bool used = false;
        std::uint32_t offset = 0;
        NodeIndex node = kNoNode;            // the object's node (kNoNode for a library)
        std::uint32_t classIndex = kNoNode;  // the class a full class record declared
    };

    // Every record takes at least five bytes, so no genuine id is beyond a fifth of the file.
    explicit IdTable(std::size_t fileSize) : _bound(fileSize / 5 + 16) {}

    // Even a lookup may grow a table, so a pointer from Find or Insert must not be kept across
    // another call of either.
    Entry* Find(std::int32_t id) {
        Entry* e = Slot(id);
        // An id within the direct range lives only there, so an unused slot settles the answer
        // without a look in the tree.
        if (e) return e->used ? e : nullptr;
        auto it = _far.find(id);
        return it == _far.end() ? nullptr : &it->second;
    }
    // The entry for a new id, or nullptr when the id is taken.
    Entry* Insert(std::int32_t id) {
        Entry* e = Slot(id);
        // operator[] creates an unused entry for a new id, so the test below serves the tables and
        // the tree alike.
        if (!e) e = &_far[id];
        if (e->used) return nullptr;
        e->used = true;
        return e;
    }

private:
    Entry* Slot(std::int32_t id) {
        // Widened first because negating the smallest 32-bit id would overflow: -2147483648 has to
        // become 2147483648.
        const std::int64_t v = id;
        if (v > 0 && std::size_t(v) < _bound) return Grow(_near, std::size_t(v));
        if (v < 0 && std::size_t(-v) < _bound) return Grow(_below, std::size_t(-v));
        return nullptr;
    }
    Entry* Grow(std::vector<Entry>& table, std::size_t i) {
        // Doubling keeps ids that rise one by one cheap, and i + 1 covers a jump: with 8 entries,
        // index 8 grows the table to 16 and index 40 to 41. The cap at _bound still leaves room
        // for i, as Slot lets only smaller indexes through.
        if (i >= table.size()) table.resize(std::min(_bound, std::max(i + 1, 2 * table.size())));
        return &table[i];
    }
    // A file of 500 bytes gives 116, so ids 1 to 115 and -1 to -115 go to the direct tables.
    std::size_t _bound;
    // Positive ids index the first table and negative ones the second by magnitude; index 0 stays
    // unused in both.
    std::vector<Entry> _near, _below;
    std::map<std::int32_t, Entry> _far;
};

// Good for one Run, which moves the graph out and leaves the cursor at the end. The input is only
// viewed, so it must outlive the reader.
class StreamReader {
public:
    StreamReader(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
        : _p(bytes.data()),
          _size(bytes.size()),
          _limits(limits),
          _elementBudget(2 * bytes.size() + 4096),
          _ids(bytes.size()) {}

    Graph Run() {
        // Offsets are kept in 32-bit fields, so a larger file is refused before a cast could cut
        // one short.
        if (_size > 0x7FFFFFFFu) Fail(0, "the file is larger than 2 GiB");
        ReadHeader();
        for (;;) {
            // Taken before the kind byte is consumed, so that messages and Node::offset name the
            // start of the record.
            const std::size_t at = _pos;
            const std::uint8_t kind = U8("a record kind");
            switch (static_cast<RecordType>(kind)) {
                case RecordType::BinaryLibrary:
                    ReadLibrary(at);
                    continue;
                case RecordType::ClassWithId:
                case RecordType::SystemClassWithMembersAndTypes:
                case RecordType::ClassWithMembersAndTypes:
                    // Remembered so that Resolve can check that something refers to this object.
                    _topLevel.push_back(ReadClass(kind, at, 0));
                    continue;
                case RecordType::BinaryObjectString:
                    _topLevel.push_back(ReadString(at));
                    continue;
                case RecordType::BinaryArray:
                case RecordType::ArraySinglePrimitive:
                case RecordType::ArraySingleObject:
                case RecordType::ArraySingleString:
                    _topLevel.push_back(ReadArray(kind, at, 0));
                    continue;
                case RecordType::MessageEnd:
                    break;
                default:
                    Unexpected(kind, at, "at the top level of the stream");
            }
            // Reached only from MessageEnd, since the other cases continue or throw.
            break;
        }
        // Trailing bytes are an error and not ignored, so a returned graph accounts for the whole
        // input.
        if (_pos != _size) Fail(_pos, fmt::format("{} bytes follow the end record", _size - _pos));
        Resolve();
        return std::move(_g);
    }

private:
    [[noreturn]] void Fail(std::size_t at, const std::string& what) const {
        throw FormatError(at, what);
    }

    // Picks the most specific message: an unknown kind first, then a known but unsupported one,
    // and only for the rest the place named by `where`.
    [[noreturn]] void Unexpected(std::uint8_t kind, std::size_t at, std::string_view where) const {
        const auto t = static_cast<RecordType>(kind);
        if (RecordName(kind).empty()) Fail(at, KindText(kind));
        if (t == RecordType::ClassWithMembers || t == RecordType::SystemClassWithMembers)
            Fail(at,
                 fmt::format("{} carries no member types and is not supported", KindText(kind)));
        if (t == RecordType::MethodCall || t == RecordType::MethodReturn)
            Fail(at, fmt::format("{} belongs to remoting and is not supported", KindText(kind)));
        Fail(at, fmt::format("{} is not allowed {}", KindText(kind), where));
    }

    // Relies on _pos never passing _size, or the subtraction would wrap to a huge number. The
    // readers therefore check a length before they move the cursor.
    std::size_t Left() const { return _size - _pos; }

    void Need(std::size_t n, std::string_view what) const {
        if (Left() < n)
            Fail(_pos, fmt::format("the file ends inside {} ({} bytes needed, {} left)", what, n,
                                   Left()));
    }

    std::uint8_t U8(std::string_view what) {
        Need(1, what);
        return _p[_pos++];
    }
    // Assembles the bytes by shifting, so the result does not depend on the host's byte order: 2C
    // 01 gives 0x2C + 1 * 256 = 300. `n` may be at most 8, the width of the result.
    std::uint64_t RawLE(std::size_t n, std::string_view what) {
        Need(n, what);
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v |= std::uint64_t(_p[_pos + i]) << (8 * i);
        _pos += n;
        return v;
    }
    std::int32_t I32(std::string_view what) {
        // FF FF FF FF passes through the unsigned type and comes out as -1.
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(RawLE(4, what)));
    }
    // A count or length: not negative and, at `bytesEach` bytes per item at least, within the
    // rest of the file.
    std::uint32_t Count(std::string_view what, std::size_t bytesEach) {
        const std::size_t at = _pos;
        const std::int32_t n = I32(what);
        if (n < 0) Fail(at, fmt::format("{} is negative ({})", what, n));
        // Dividing what is left avoids a product that could overflow. At 2 bytes each with 10
        // bytes left, a count of 5 passes and 6 fails. With `bytesEach` 0 the check is left to the
        // caller.
        if (bytesEach > 0 && std::size_t(n) > Left() / bytesEach)
            Fail(at, fmt::format("{} {} runs past the end of the file ({} bytes left)", what, n,
                                 Left()));
        return static_cast<std::uint32_t>(n);
    }

    // The length prefix takes one to five bytes of 7 bits each, lowest group first, and a set top
    // bit means that another byte follows: AC 02 is 0x2C + (2 << 7) = 300. It counts UTF-8 bytes,
    // not characters.
    std::string Str(std::string_view what) {
        const std::size_t at = _pos;
        std::uint32_t len = 0;
        for (int i = 0;; ++i) {
            const std::uint8_t b = U8(what);
            // The fifth byte supplies bits 28 to 30, so anything above 0x07 would push the length
            // past 0x7FFFFFFF.
            if (i == 4 && b > 0x07) Fail(at, fmt::format("the length of {} is malformed", what));
            len |= std::uint32_t(b & 0x7F) << (7 * i);
            if (!(b & 0x80)) break;
            if (i == 4) Fail(at, fmt::format("the length of {} is malformed", what));
        }
        if (len > Left())
            Fail(at, fmt::format("{} of {} bytes runs past the end of the file ({} bytes left)",
                                 what, len, Left()));
        // Comes after the length check, so the test reads only bytes inside the input.
        if (!IsValidUtf8Bytes(_p + _pos, len))
            Fail(_pos, fmt::format("{} is not valid UTF-8", what));
        std::string s(reinterpret_cast<const char*>(_p + _pos), len);
        _pos += len;
        return s;
    }

    void ReadHeader() {
        const std::uint8_t kind = U8("the stream header");
        if (kind != std::uint8_t(RecordType::SerializedStreamHeader))
            Fail(0, fmt::format("the stream does not start with its header but with {}",
                                KindText(kind)));
        const std::size_t rootAt = _pos;
        // Only remembered here, as the object it names has not been read yet; Resolve looks it up.
        _rootId = I32("the stream header");
        I32("the stream header");  // header id: not used by the format
        const std::size_t versionAt = _pos;
        const std::int32_t major = I32("the stream header");
        const std::int32_t minor = I32("the stream header");
        if (major != 1 || minor != 0)
            Fail(versionAt, fmt::format("format version {}.{} is not 1.0", major, minor));
        // Claim refuses id 0 for every record, so no object could ever match this root.
        if (_rootId == 0) Fail(rootAt, "the root id is 0");
    }

    // Reserves an id for a library or an object. Both share one id space, so a library and an
    // object with the same id collide here. The returned reference is good only until the table is
    // used again.
    IdTable::Entry& Claim(std::int32_t id, std::size_t at, std::string_view what) {
        if (id == 0) Fail(at, fmt::format("{} has id 0", what));
        IdTable::Entry* e = _ids.Insert(id);
        // A failed Insert proves that the id is in use, so Find is sure to return its entry for
        // the message.
        if (!e)
            Fail(at,
                 fmt::format("id {} is used twice (first at byte {})", id, _ids.Find(id)->offset));
        e->offset = static_cast<std::uint32_t>(at);
        return *e;
    }

    void ReadLibrary(std::size_t at) {
        const std::size_t idAt = _pos;
        const std::int32_t id = I32("a library record");
        Claim(id, idAt, "a library");
        _libraries.emplace(id, Str("a library name"));
        (void)at;
    }

    // Unlike an object reference, a library id is looked up at once, so its record must come
    // earlier in the stream.
    const std::string& LibraryName(std::int32_t id, std::size_t at) const {
        auto it = _libraries.find(id);
        if (it == _libraries.end()) Fail(at, fmt::format("library {} has not been declared", id));
        return it->second;
    }

    // Returning normally guarantees a size above 0, which ReadArray needs for its division.
    void CheckPrimitive(PrimitiveType t, std::size_t at) const {
        if (PrimitiveSize(t) == 0) {
            const auto name = PrimitiveName(t);
            if (name == "unknown") Fail(at, fmt::format("primitive type {} is unknown", int(t)));
            Fail(at, fmt::format("primitive type {} is not supported", name));
        }
    }

    // Reads what follows a type's kind byte: a primitive type, a class name, a class name with a
    // library id, or nothing. The kind is passed in with its offset because a class record stores
    // all its kind bytes ahead of this data.
    MemberType ReadTypeInfo(std::uint8_t kind, std::size_t kindAt) {
        MemberType t;
        if (kind > std::uint8_t(BinaryType::PrimitiveArray))
            Fail(kindAt, fmt::format("member type kind {} is unknown", kind));
        t.kind = static_cast<BinaryType>(kind);
        const std::size_t at = _pos;
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                t.primitive = static_cast<PrimitiveType>(U8("a member's primitive type"));
                CheckPrimitive(t.primitive, at);
                break;
            case BinaryType::SystemClass:
                t.className = Str("a member's class name");
                break;
            case BinaryType::Class: {
                t.className = Str("a member's class name");
                const std::size_t libAt = _pos;
                t.library = LibraryName(I32("a member's library id"), libAt);
                break;
            }
            default:
                break;
        }
        return t;
    }

    // Sorts indexes, so equal names become neighbours in O(n log n) while the names stay in stream
    // order. Ties go by position, which makes the error point at the later one: for a, b, a the
    // order is 0, 2, 1 and the message names the offset of index 2.
    void CheckUniqueNames(const ClassInfo& info, const std::vector<std::size_t>& offsets) const {
        std::vector<std::uint32_t> order(info.memberNames.size());
        for (std::uint32_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            return info.memberNames[a] < info.memberNames[b] ||
                   (info.memberNames[a] == info.memberNames[b] && a < b);
        });
        for (std::size_t i = 1; i < order.size(); ++i)
            if (info.memberNames[order[i]] == info.memberNames[order[i - 1]])
                Fail(offsets[order[i]], fmt::format("member {} of {} appears twice",
                                                    info.memberNames[order[i]], info.name));
    }

    // The id must be claimed already, since its entry is dereferenced here. An index is returned
    // because a reference would go stale when the node list grows.
    NodeIndex NewNode(Node::Kind kind, std::int32_t id, std::size_t at) {
        Node n;
        n.kind = kind;
        n.id = id;
        n.offset = static_cast<std::uint32_t>(at);
        _g.nodes.push_back(std::move(n));
        const auto index = static_cast<NodeIndex>(_g.nodes.size() - 1);
        _ids.Find(id)->node = index;
        return index;
    }

    // Reads a class record whose kind byte is already consumed, then the values of its members.
    // ClassWithId borrows the metadata of an earlier full record; the other two kinds bring their
    // own. The node is created before the members are read, so that they can name it as their
    // holder.
    NodeIndex ReadClass(std::uint8_t kind, std::size_t at, std::uint32_t depth) {
        // Bounds the recursion through ReadMember, which only the stack would limit otherwise.
        // Top-level records have depth 0, and a record at exactly maxDepth is still read.
        if (depth > _limits.maxDepth)
            Fail(at, fmt::format("records nest deeper than {} levels", _limits.maxDepth));
        const std::size_t idAt = _pos;
        const std::int32_t id = I32("a class record");
        std::uint32_t classIndex;
        if (kind == std::uint8_t(RecordType::ClassWithId)) {
            const std::size_t metaAt = _pos;
            const std::int32_t metadataId = I32("a class record");
            const IdTable::Entry* meta = _ids.Find(metadataId);
            // Only a full class record sets classIndex, so the id of a library, a string, an array
            // or another ClassWithId object is refused too.
            if (!meta || meta->classIndex == kNoNode)
                Fail(metaAt, fmt::format("the class metadata of object {} has not been declared",
                                         metadataId));
            // Copied out before Claim, which may grow the id table and leave `meta` dangling.
            classIndex = meta->classIndex;
            Claim(id, idAt, "an object");
        } else {
            ClassInfo info;
            info.name = Str("a class name");
            // Each member takes a name of at least one byte and a type byte.
            const std::uint32_t count = Count("the member count", 2);
            info.memberNames.reserve(count);
            std::vector<std::size_t> nameOffsets(count);
            for (std::uint32_t i = 0; i < count; ++i) {
                nameOffsets[i] = _pos;
                info.memberNames.push_back(Str("a member name"));
            }
            CheckUniqueNames(info, nameOffsets);
            // The stream holds the kind bytes of all members first and their extra type data after
            // that, so the kinds are gathered here and expanded in a second pass.
            std::vector<std::pair<std::uint8_t, std::size_t>> kinds(count);
            for (auto& k : kinds) {
                k.second = _pos;
                k.first = U8("the member types");
            }
            info.memberTypes.reserve(count);
            for (auto& k : kinds)
                info.memberTypes.push_back(ReadTypeInfo(k.first, k.second));
            if (kind == std::uint8_t(RecordType::ClassWithMembersAndTypes)) {
                const std::size_t libAt = _pos;
                info.library = LibraryName(I32("a class record's library id"), libAt);
            }
            IdTable::Entry& e = Claim(id, idAt, "an object");
            classIndex = _g.AddClass(std::move(info));
            // Recorded before the members are read, as one of them may be a ClassWithId record
            // that uses this very metadata. The entry is still valid because AddClass does not
            // touch the id table.
            e.classIndex = classIndex;
        }
        const NodeIndex index = NewNode(Node::Kind::Class, id, at);
        _g.nodes[index].type = classIndex;
        const std::size_t count = _g.classes[classIndex].memberTypes.size();
        // Gathered in a local vector because reading a member may add nodes and move the one being
        // filled.
        std::vector<Value> values;
        values.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            // By kind only: reading a member may add classes and move the metadata.
            const MemberType& t = _g.classes[classIndex].memberTypes[i];
            const TypeRef type{t.kind, t.primitive, false, classIndex,
                               static_cast<std::uint32_t>(i)};
            values.push_back(ReadMember(type, depth, index, static_cast<std::uint32_t>(i)));
        }
        // Slots already queued in _pending index into this vector; it is in place before Resolve
        // follows them.
        _g.nodes[index].values = std::move(values);
        return index;
    }

    Value ReadPrimitive(PrimitiveType t, std::size_t at) {
        const std::size_t size = PrimitiveSize(t);
        if (size == 0) CheckPrimitive(t, at);
        Value v = Value::Raw(t, RawLE(size, "a primitive value"));
        v.offset = static_cast<std::uint32_t>(at);
        // AsBool takes any non-zero payload as true, so a byte such as 2 has to be refused here.
        if (t == PrimitiveType::Boolean && v.bits > 1)
            Fail(at, fmt::format("a Boolean holds {}", v.bits));
        return v;
    }

    NodeIndex ReadString(std::size_t at) {
        const std::size_t idAt = _pos;
        const std::int32_t id = I32("a string record");
        Claim(id, idAt, "a string");
        std::string text = Str("a string");
        const NodeIndex index = NewNode(Node::Kind::String, id, at);
        _g.nodes[index].data.assign(text.begin(), text.end());
        return index;
    }

    // A declared member or element type, named by where its metadata lives.
    struct TypeRef {
        BinaryType kind;
        PrimitiveType primitive;
        bool element;         // an array's element type (else a class member's)
        std::uint32_t index;  // the class, or the entry of arrayTypes
        // Read only for a class member; array elements pass 0.
        std::uint32_t member;
    };
    // Looks the full type up afresh for a message, since the metadata may have moved since the
    // TypeRef was made.
    std::string Describe(const TypeRef& t) const {
        return nrbf::Describe(t.element ? _g.arrayTypes[t.index]
                                        : _g.classes[t.index].memberTypes[t.member]);
    }

    // Reads the value of a member (or an array element) of declared type `type`. A run of nulls
    // is only allowed in arrays, where `nullRun` receives its length.
    Value ReadMember(const TypeRef& type, std::uint32_t depth, NodeIndex holder, std::uint32_t slot,
                     std::uint32_t* nullRun = nullptr) {
        std::size_t at = _pos;
        // A declared primitive is stored without a record kind byte, so this must come before one
        // is read.
        if (type.kind == BinaryType::Primitive) return ReadPrimitive(type.primitive, at);
        std::uint8_t kind = U8("a member value");
        // Library records may stand in front of the value. They are taken in here, and `at` moves
        // on to the record that holds the value itself.
        while (kind == std::uint8_t(RecordType::BinaryLibrary)) {
            ReadLibrary(at);
            at = _pos;
            kind = U8("a member value");
        }
        Value v;
        switch (static_cast<RecordType>(kind)) {
            case RecordType::ObjectNull:
                v = Value::Null();
                break;
            case RecordType::ObjectNullMultiple256:
            case RecordType::ObjectNullMultiple: {
                if (!nullRun) Unexpected(kind, at, "outside an array");
                const std::size_t countAt = _pos;
                // The first kind stores the run in one byte and the other in a signed four-byte
                // number, so only the latter can be negative; 0 is refused for both.
                const std::int32_t n = kind == std::uint8_t(RecordType::ObjectNullMultiple256)
                                           ? U8("a run of nulls")
                                           : I32("a run of nulls");
                if (n <= 0) Fail(countAt, fmt::format("a run of {} nulls", n));
                *nullRun = static_cast<std::uint32_t>(n);
                v = Value::Null();
                break;
            }
            case RecordType::MemberReference: {
                const std::int32_t id = I32("a member reference");
                // The target may come later in the stream, so the node stays kNoNode and the slot
                // is queued for Resolve.
                v = Value::Ref(kNoNode);
                _pending.push_back({holder, slot, id, static_cast<std::uint32_t>(at)});
                break;
            }
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                if (!HoldsClassRecord(type.kind))
                    Unexpected(kind, at, "for a member of type " + Describe(type));
                v = Value::Inline(ReadClass(kind, at, depth + 1));
                break;
            case RecordType::BinaryObjectString: {
                if (!HoldsString(type.kind))
                    Unexpected(kind, at, "for a member of type " + Describe(type));
                const NodeIndex s = ReadString(at);
                // Nodes are added without touching this list, so it is brought up to the node
                // count first; the new entries start as not referenced.
                _referenced.resize(_g.nodes.size(), false);
                _referenced[s] = true;
                // A string gives a plain reference even where its record stands, so a shared
                // string looks the same in every slot. A class record in this place gives Inline
                // instead.
                v = Value::Ref(s);
                break;
            }
            case RecordType::MemberPrimitiveTyped: {
                if (!HoldsTypedPrimitive(type.kind))
                    Unexpected(kind, at, "for a member of type " + Describe(type));
                const std::size_t typeAt = _pos;
                const auto t = static_cast<PrimitiveType>(U8("a typed primitive"));
                CheckPrimitive(t, typeAt);
                // The value keeps the primitive type named in the record, as the declared type
                // says only Object.
                v = ReadPrimitive(t, _pos);
                break;
            }
            default:
                Unexpected(kind, at, "for a member of type " + Describe(type));
        }
        // Replaces the offset that ReadPrimitive set for a typed primitive, so that messages point
        // at the record and not at its payload.
        v.offset = static_cast<std::uint32_t>(at);
        return v;
    }

    // Called from Run only, since ReadMember takes no array record in place and members reach
    // arrays by reference. Primitive arrays are copied as one block and return from inside the
    // switch; the other kinds settle just the element type and length there and share the loop
    // below.
    NodeIndex ReadArray(std::uint8_t kind, std::size_t at, std::uint32_t depth) {
        const std::size_t idAt = _pos;
        const std::int32_t id = I32("an array record");
        Claim(id, idAt, "an array");
        MemberType elementType;
        std::uint32_t length = 0;
        switch (static_cast<RecordType>(kind)) {
            case RecordType::ArraySinglePrimitive: {
                // The element size is not known yet, so the length is checked against the file
                // once the type has been read.
                length = Count("the array length", 0);
                const std::size_t typeAt = _pos;
                const auto t = static_cast<PrimitiveType>(U8("an array's element type"));
                CheckPrimitive(t, typeAt);
                const std::size_t size = PrimitiveSize(t);
                // The length follows the four-byte id, hence the offset idAt + 4 in the message.
                if (std::size_t(length) > Left() / size)
                    Fail(idAt + 4, fmt::format("array length {} of {} runs past the end of the "
                                               "file ({} bytes left)",
                                               length, PrimitiveName(t), Left()));
                const NodeIndex index = NewNode(Node::Kind::PrimitiveArray, id, at);
                Node& n = _g.nodes[index];
                n.primitive = t;
                n.length = length;
                n.data.assign(_p + _pos, _p + _pos + std::size_t(length) * size);
                if (t == PrimitiveType::Boolean) {
                    // Runs while _pos still marks the first element, so _pos + i is the offset of
                    // the bad byte.
                    for (std::size_t i = 0; i < length; ++i)
                        if (n.data[i] > 1)
                            Fail(_pos + i, fmt::format("a Boolean holds {}", n.data[i]));
                }
                _pos += std::size_t(length) * size;
                return index;
            }
            case RecordType::ArraySingleObject:
                elementType = MemberType::Object();
                // A run of nulls covers many elements in a few bytes, so the rest of the file
                // cannot bound the length; the element budget does.
                length = Count("the array length", 0);
                break;
            case RecordType::ArraySingleString:
                elementType = MemberType::String();
                length = Count("the array length", 0);
                break;
            default: {  // BinaryArray
                const std::size_t shapeAt = _pos;
                const std::uint8_t shape = U8("an array record");
                if (shape != 0)
                    Fail(shapeAt, fmt::format("array shape {} is not supported (only "
                                              "single-dimension, zero-based arrays)",
                                              shape));
                const std::size_t rankAt = _pos;
                const std::int32_t rank = I32("an array record");
                if (rank != 1) Fail(rankAt, fmt::format("array rank {} is not 1", rank));
                length = Count("the array length", 0);
                const std::size_t typeAt = _pos;
                elementType = ReadTypeInfo(U8("an array's element type"), typeAt);
                if (elementType.kind == BinaryType::Primitive)
                    Fail(typeAt, "a BinaryArray of primitives is not supported");
                break;
            }
        }
        // The budget is shared by all object arrays of the stream, so many arrays cannot each
        // claim the full limit.
        if (length > _elementBudget)
            Fail(idAt + 4, fmt::format("array length {} is more than the file can hold", length));
        _elementBudget -= length;
        const NodeIndex index = NewNode(Node::Kind::ObjectArray, id, at);
        // Has to be in place before the elements are read, since Describe and later Resolve find
        // the element type through it.
        _g.arrayTypes.push_back(elementType);
        _g.nodes[index].type = static_cast<std::uint32_t>(_g.arrayTypes.size() - 1);
        const TypeRef type{elementType.kind, elementType.primitive, true, _g.nodes[index].type, 0};
        _g.nodes[index].length = length;
        std::vector<Value> values;
        // Each element record takes at least one byte, so the bytes left make a fair first size
        // when the declared length is larger. Runs of nulls may still grow the vector beyond it.
        values.reserve(std::min<std::size_t>(length, Left()));
        while (values.size() < length) {
            // Stays 1 unless ReadMember meets a run of nulls. An array of length 5 may be one
            // value, a run of 3 and another value: 1 + 3 + 1.
            std::uint32_t run = 1;
            const std::size_t elemAt = _pos;
            const Value v =
                ReadMember(type, depth, index, static_cast<std::uint32_t>(values.size()), &run);
            // Checked before anything is pushed: with 3 of 5 elements read, a run of 2 fits and a
            // run of 3 fails. The loop condition keeps the difference above 0.
            if (run > length - values.size())
                Fail(elemAt, fmt::format("a run of {} nulls overflows the array of length {} "
                                         "at element {}",
                                         run, length, values.size()));
            // The run exceeds 1 only for nulls, so a reference is never copied into slots that
            // have no entry in _pending.
            for (std::uint32_t k = 0; k < run; ++k)
                values.push_back(v);
        }
        _g.nodes[index].values = std::move(values);
        return index;
    }

    // Links the queued references, finds the root and then checks that no top-level object is left
    // unused. It must run after the end record, when every id has been claimed.
    void Resolve() {
        _referenced.resize(_g.nodes.size(), false);
        for (const Pending& p : _pending) {
            const IdTable::Entry* e = _ids.Find(p.id);
            // A library's id has an entry but no node, so a reference to it fails like one to an
            // unknown id.
            if (!e || e->node == kNoNode)
                Fail(p.offset, fmt::format("the reference to object {} dangles", p.id));
            // A string is one record wherever it is referred to from, so every slot that refers
            // to it must be able to hold it inline: the writer puts it at the first of them.
            const MemberType& declared = DeclaredType(p.holder, p.slot);
            if (_g.nodes[e->node].kind == Node::Kind::String && !HoldsString(declared.kind))
                Fail(p.offset, fmt::format("a member of type {} refers to string {}",
                                           nrbf::Describe(declared), p.id));
            // The slot already holds a Reference value with its offset; only the target was open.
            _g.nodes[p.holder].values[p.slot].node = e->node;
            _referenced[e->node] = true;
        }
        const IdTable::Entry* root = _ids.Find(_rootId);
        // The root id starts at byte 1, right after the header's kind byte, hence the fixed
        // offset.
        if (!root || root->node == kNoNode)
            Fail(1, fmt::format("the root object {} is not in the stream", _rootId));
        _g.root = root->node;
        // The root needs no reference from inside the stream, so it is marked before the check
        // below.
        _referenced[_g.root] = true;
        // One reference from anywhere is enough here; a path from the root is not asked for.
        // Nested records are not in this list, as the slot that holds them already uses them.
        for (NodeIndex n : _topLevel)
            if (!_referenced[n])
                Fail(_g.nodes[n].offset,
                     fmt::format("nothing refers to object {}", _g.nodes[n].id));
    }

    // Elements of an array share one type, so the slot matters only for a class.
    const MemberType& DeclaredType(NodeIndex holder, std::uint32_t slot) const {
        const Node& n = _g.nodes[holder];
        return n.kind == Node::Kind::Class ? _g.classes[n.type].memberTypes[slot]
                                           : _g.arrayTypes[n.type];
    }

    // A slot waiting for its target. It is named by node index and position because the value's
    // address changes while vectors grow and move.
    struct Pending {
        NodeIndex holder;
        std::uint32_t slot;
        std::int32_t id;
        std::uint32_t offset;
    };

    const std::uint8_t* _p;
    std::size_t _size;
    std::size_t _pos = 0;
    ReadLimits _limits;
    // Elements that object arrays may still declare. Five bytes can announce a run of up to about
    // two billion nulls, so memory needs a limit tied to the file size: a file of 1000 bytes
    // starts with 6096.
    std::size_t _elementBudget;
    std::int32_t _rootId = 0;
    Graph _g;
    IdTable _ids;
    // Needed only while parsing, as classes and member types take copies of the names.
    std::map<std::int32_t, std::string> _libraries;
    std::vector<NodeIndex> _topLevel;
    std::vector<Pending> _pending;
    // Indexed by node, and possibly shorter than the node list until Resolve extends it.
    std::vector<bool> _referenced;
};

}  // namespace

// The graph holds copies of the names, strings and array data, so the input bytes need not outlive
// this call.
Graph Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    return StreamReader(bytes, limits).Run();
}

}  // namespace lotmerge::storage::nrbf
