/*
 * Keeps named primitive values in two parallel vectors, where _names[i] belongs to _values[i].
 * Values enter through Add, from the typed AddValue overloads or from a record in FromRecord, and
 * are read back through Get or written as one graph object by AppendTo. Entry order is kept and
 * becomes the member order of the class written.
 */
#include "platform/storage/SerializationInfo.h"

namespace lotmerge::storage {

void SerializationInfo::Add(std::string name, nrbf::Value value) {
    // Get returns the first match, so a second entry under the same name could never be read.
    for (const std::string& n : _names)
        if (n == name) throw SerializationError("member " + name + " is added twice");
    _names.push_back(std::move(name));
    _values.push_back(value);
}

const nrbf::Value& SerializationInfo::Get(std::string_view name, nrbf::PrimitiveType type) const {
    for (std::size_t i = 0; i < _names.size(); ++i) {
        if (_names[i] != name) continue;
        // The type must match exactly: an Int32 member asked for as Single throws and is not
        // converted.
        if (_values[i].kind != nrbf::Value::Kind::Primitive || _values[i].type != type)
            throw SerializationError("member " + std::string(name) + " is not a " +
                                     std::string(nrbf::PrimitiveName(type)));
        return _values[i];
    }
    throw SerializationError("member " + std::string(name) + " is missing");
}

nrbf::Value SerializationInfo::AppendTo(nrbf::Graph& graph, std::string className,
                                        std::string library) const {
    nrbf::ClassInfo info;
    info.name = std::move(className);
    info.library = std::move(library);
    info.memberNames = _names;
    for (const nrbf::Value& v : _values)
        info.memberTypes.push_back(nrbf::MemberType::Primitive(v.type));
    const std::uint32_t c = graph.AddClass(std::move(info));
    return nrbf::Value::Inline(graph.AddObject(c, _values));
}

SerializationInfo SerializationInfo::FromRecord(const nrbf::Graph& graph,
                                                const nrbf::Node& record) {
    SerializationInfo info;
    if (record.kind != nrbf::Node::Kind::Class) throw SerializationError("not a class record");
    const nrbf::ClassInfo& c = graph.ClassOf(record);
    // A member of another kind is skipped, so Get later reports it as missing.
    for (std::size_t i = 0; i < c.memberNames.size(); ++i)
        if (record.values[i].kind == nrbf::Value::Kind::Primitive)
            info.Add(c.memberNames[i], record.values[i]);
    return info;
}

}  // namespace lotmerge::storage
