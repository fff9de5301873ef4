#pragma once
// The object graph of one MS-NRBF stream (the .NET binary serialization format), as the writer
// takes it and the reader returns it. Objects are nodes addressed by index; a value is a
// primitive, a null, a value-type record written inline, or a reference to a node. Class
// metadata is shared by every node of the same class.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace lotmerge::storage::nrbf {

enum class RecordType : std::uint8_t {
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
    MethodCall = 21,
    MethodReturn = 22,
};

// Primitive kinds of the format. Char and Decimal have variable size and are not supported.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// Size in bytes of a fixed-size primitive; 0 for the kinds this layer does not handle.
std::size_t PrimitiveSize(PrimitiveType type);
std::string_view PrimitiveName(PrimitiveType type);

enum class BinaryType : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// The declared type of a member or of an array's elements.
struct MemberType {
    BinaryType kind = BinaryType::Primitive;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray only
    std::string className;                           // SystemClass and Class only
    std::string library;                             // Class only

    static MemberType Primitive(PrimitiveType t) { return {BinaryType::Primitive, t, {}, {}}; }
    static MemberType PrimitiveArray(PrimitiveType t) {
        return {BinaryType::PrimitiveArray, t, {}, {}};
    }
    static MemberType Object() { return {BinaryType::Object, PrimitiveType::Int32, {}, {}}; }
    static MemberType String() { return {BinaryType::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType ObjectArray() {
        return {BinaryType::ObjectArray, PrimitiveType::Int32, {}, {}};
    }
    static MemberType StringArray() {
        return {BinaryType::StringArray, PrimitiveType::Int32, {}, {}};
    }
    static MemberType SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType Class(std::string name, std::string lib) {
        return {BinaryType::Class, PrimitiveType::Int32, std::move(name), std::move(lib)};
    }

    friend bool operator==(const MemberType& a, const MemberType& b);
};

// What a member or element of a declared kind may hold as BinaryFormatter writes it. The reader
// accepts and the writer writes exactly these, so every stream read writes back readable.
inline bool HoldsString(BinaryType declared) {
    return declared == BinaryType::String || declared == BinaryType::Object;
}
inline bool HoldsClassRecord(BinaryType declared) {
    return declared == BinaryType::Object || declared == BinaryType::SystemClass ||
           declared == BinaryType::Class;
}
inline bool HoldsTypedPrimitive(BinaryType declared) {
    return declared == BinaryType::Object;
}

// Describes the type for messages ("Int32", "class Foo.Bar (Lib)", "Byte[]").
std::string Describe(const MemberType& type);

// Metadata of one class: its full name, its library (empty for the system library) and its
// members in stream order.
struct ClassInfo {
    std::string name;
    std::string library;
    std::vector<std::string> memberNames;
    std::vector<MemberType> memberTypes;

    bool IsSystem() const { return library.empty(); }
};

using NodeIndex = std::uint32_t;
inline constexpr NodeIndex kNoNode = 0xFFFFFFFFu;

struct Value {
    enum class Kind : std::uint8_t { Null, Primitive, Inline, Reference };

    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Null;  // Primitive only
    std::uint32_t offset = 0;                  // where the reader found it (messages)
    NodeIndex node = kNoNode;                  // Inline and Reference
    std::uint64_t bits = 0;                    // Primitive: the little-endian payload

    static Value Null() { return {}; }
    static Value Inline(NodeIndex n) { return {Kind::Inline, PrimitiveType::Null, 0, n, 0}; }
    static Value Ref(NodeIndex n) { return {Kind::Reference, PrimitiveType::Null, 0, n, 0}; }
    static Value Bool(bool v) { return Raw(PrimitiveType::Boolean, v ? 1u : 0u); }
    static Value Byte(std::uint8_t v) { return Raw(PrimitiveType::Byte, v); }
    static Value Int16(std::int16_t v) { return Raw(PrimitiveType::Int16, std::uint16_t(v)); }
    static Value UInt16(std::uint16_t v) { return Raw(PrimitiveType::UInt16, v); }
    static Value Int32(std::int32_t v) { return Raw(PrimitiveType::Int32, std::uint32_t(v)); }
    static Value UInt32(std::uint32_t v) { return Raw(PrimitiveType::UInt32, v); }
    static Value Int64(std::int64_t v) { return Raw(PrimitiveType::Int64, std::uint64_t(v)); }
    static Value UInt64(std::uint64_t v) { return Raw(PrimitiveType::UInt64, v); }
    static Value Single(float v) {
        std::uint32_t b;
        std::memcpy(&b, &v, 4);
        return Raw(PrimitiveType::Single, b);
    }
    static Value Double(double v) {
        std::uint64_t b;
        std::memcpy(&b, &v, 8);
        return Raw(PrimitiveType::Double, b);
    }
    static Value Raw(PrimitiveType t, std::uint64_t b) {
        return {Kind::Primitive, t, 0, kNoNode, b};
    }

    bool IsNull() const { return kind == Kind::Null; }
    bool AsBool() const { return bits != 0; }
    std::uint8_t AsByte() const { return static_cast<std::uint8_t>(bits); }
    std::uint16_t AsUInt16() const { return static_cast<std::uint16_t>(bits); }
    std::int32_t AsInt32() const {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
    }
    std::int64_t AsInt64() const { return static_cast<std::int64_t>(bits); }
    float AsSingle() const {
        const auto b = static_cast<std::uint32_t>(bits);
        float v;
        std::memcpy(&v, &b, 4);
        return v;
    }
    double AsDouble() const {
        double v;
        std::memcpy(&v, &bits, 8);
        return v;
    }
};

struct Node {
    enum class Kind : std::uint8_t { Class, PrimitiveArray, ObjectArray, String };

    Kind kind = Kind::Class;
    PrimitiveType primitive = PrimitiveType::Byte;  // PrimitiveArray: element kind
    std::int32_t id = 0;                            // object id the reader found
    std::uint32_t offset = 0;                       // byte offset of the record (reader)
    std::uint32_t type = 0;     // Class: index into classes; ObjectArray: index into arrayTypes
    std::uint32_t length = 0;   // PrimitiveArray: element count
    std::vector<Value> values;  // Class: members in order; ObjectArray: elements
    std::vector<std::uint8_t> data;  // PrimitiveArray: raw elements; String: UTF-8 text

    std::string_view Text() const {
        return {reinterpret_cast<const char*>(data.data()), data.size()};
    }
};

class Graph {
public:
    std::vector<ClassInfo> classes;
    std::vector<MemberType> arrayTypes;  // element types of object arrays
    std::vector<Node> nodes;
    NodeIndex root = kNoNode;

    std::uint32_t AddClass(ClassInfo info);
    // A class instance; `members` must match the class's member list.
    NodeIndex AddObject(std::uint32_t classIndex, std::vector<Value> members);
    // A single-dimension array of fixed-size primitives from raw little-endian bytes.
    NodeIndex AddPrimitiveArray(PrimitiveType type, const void* raw, std::uint32_t length);
    // A single-dimension array of `elementType` (Object, String, Class, SystemClass, ...).
    NodeIndex AddObjectArray(MemberType elementType, std::vector<Value> elements);
    NodeIndex AddString(std::string_view text);

    const Node& At(NodeIndex n) const { return nodes.at(n); }
    const ClassInfo& ClassOf(const Node& n) const { return classes.at(n.type); }
    void Clear();
};

}  // namespace lotmerge::storage::nrbf
