/*
 * Builds the flat tables of an object graph and answers small questions about its types. Each Add
 * method appends one entry and returns its position, so indexes handed out earlier keep their
 * meaning while the tables grow. Class and object-array nodes hold an index into a side table
 * instead of the metadata, which is why AddClass comes before AddObject. Primitive arrays and
 * strings carry their bytes in the node itself.
 */
#include "platform/storage/NrbfGraph.h"

#include <fmt/core.h>

namespace lotmerge::storage::nrbf {

std::size_t PrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Char, Decimal, Null, String and numbers outside the enum end here; the reader's
        // CheckPrimitive turns this 0 into an error.
        default:
            return 0;
    }
}

std::string_view PrimitiveName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    // Reached when a byte cast to the enum matches no enumerator, such as 4. The reader compares
    // against this exact text to tell an unknown type from an unsupported one.
    return "unknown";
}

// Compares only the fields that the kind uses, so two Object types are equal whatever their other
// fields hold.
bool operator==(const MemberType& a, const MemberType& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case BinaryType::Primitive:
        case BinaryType::PrimitiveArray:
            return a.primitive == b.primitive;
        case BinaryType::SystemClass:
            return a.className == b.className;
        case BinaryType::Class:
            return a.className == b.className && a.library == b.library;
        default:
            return true;
    }
}

std::string Describe(const MemberType& type) {
    switch (type.kind) {
        case BinaryType::Primitive:
            return std::string(PrimitiveName(type.primitive));
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return fmt::format("system class {}", type.className);
        case BinaryType::Class:
            return fmt::format("class {} ({})", type.className, type.library);
        case BinaryType::ObjectArray:
            return "Object[]";
        case BinaryType::StringArray:
            return "String[]";
        case BinaryType::PrimitiveArray:
            return fmt::format("{}[]", PrimitiveName(type.primitive));
    }
    return "unknown";
}

std::uint32_t Graph::AddClass(ClassInfo info) {
    classes.push_back(std::move(info));
    return static_cast<std::uint32_t>(classes.size() - 1);
}

// The node's id and offset keep their default of 0, as it comes from no stream.
NodeIndex Graph::AddObject(std::uint32_t classIndex, std::vector<Value> members) {
    Node n;
    n.kind = Node::Kind::Class;
    n.type = classIndex;
    n.values = std::move(members);
    nodes.push_back(std::move(n));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

NodeIndex Graph::AddPrimitiveArray(PrimitiveType type, const void* raw, std::uint32_t length) {
    Node n;
    n.kind = Node::Kind::PrimitiveArray;
    n.primitive = type;
    n.length = length;
    const auto* p = static_cast<const std::uint8_t*>(raw);
    // The bytes are copied, so `raw` need only live for the call: 3 Int16 elements copy 6 bytes. A
    // kind of size 0 leaves the data empty whatever the length.
    n.data.assign(p, p + std::size_t(length) * PrimitiveSize(type));
    nodes.push_back(std::move(n));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

NodeIndex Graph::AddObjectArray(MemberType elementType, std::vector<Value> elements) {
    Node n;
    n.kind = Node::Kind::ObjectArray;
    // Every array gets its own entry, even when an equal element type is already listed, so its
    // index is that of the last one.
    arrayTypes.push_back(std::move(elementType));
    n.type = static_cast<std::uint32_t>(arrayTypes.size() - 1);
    // Taken before the elements are moved away on the next line.
    n.length = static_cast<std::uint32_t>(elements.size());
    n.values = std::move(elements);
    nodes.push_back(std::move(n));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

NodeIndex Graph::AddString(std::string_view text) {
    Node n;
    n.kind = Node::Kind::String;
    n.data.assign(text.begin(), text.end());
    nodes.push_back(std::move(n));
    return static_cast<NodeIndex>(nodes.size() - 1);
}

void Graph::Clear() {
    classes.clear();
    arrayTypes.clear();
    nodes.clear();
    // The root is an index into nodes, so it has to go with them.
    root = kNoNode;
}

}  // namespace lotmerge::storage::nrbf
