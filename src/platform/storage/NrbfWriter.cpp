/*
 * Serializes a graph into one byte stream in a single forward pass. Run writes the header and then
 * drains a first-in, first-out queue of nodes, starting with the root. Writing a node's values can
 * emit nested records and strings on the spot, or assign an id to another node and queue it for
 * later. One counter supplies ids for nodes, inline records and libraries, so the order of calls
 * determines the numbers in the output. Bytes are never revisited, so whatever a record depends
 * on, such as a library, must be emitted before the record begins.
 */
#include "platform/storage/NrbfWriter.h"

#include <fmt/core.h>

#include <deque>
#include <stdexcept>
#include <string>
#include <utility>

namespace lotmerge::storage::nrbf {
namespace {

// Good for one Run only, because the counter and id tables keep their state afterwards. It holds
// references to the graph and the output, so both must outlive it.
class StreamWriter {
public:
    StreamWriter(const Graph& graph, std::vector<std::uint8_t>& out)
        : _g(graph),
          _out(out),
          _nodeIds(graph.nodes.size(), 0),
          _metadataIds(graph.classes.size(), 0) {}

    void Run() {
        if (_g.root >= _g.nodes.size()) throw std::invalid_argument("nrbf: the graph has no root");
        _out.push_back(std::uint8_t(RecordType::SerializedStreamHeader));
        I32(1);   // root id
        I32(-1);  // header id
        I32(1);   // major version
        I32(0);   // minor version
        // The root must take the first id from the counter, since the header above has already
        // named 1 as the root id.
        _nodeIds[_g.root] = _next++;
        _queue.push_back(_g.root);
        // Terminates even on cyclic graphs: a node gets its id when it is queued, and a node with
        // an id is not queued again. Nodes the root cannot reach are not written.
        while (!_queue.empty()) {
            const NodeIndex n = _queue.front();
            _queue.pop_front();
            WriteTopLevel(n);
        }
        _out.push_back(std::uint8_t(RecordType::MessageEnd));
    }

private:
    void U8(std::uint8_t v) { _out.push_back(v); }
    // Emits the low `size` bytes, least significant first, whatever the host byte order; `size`
    // must not exceed 8. For example, 0x0102 with size 4 gives 02 01 00 00.
    void Raw(std::uint64_t bits, std::size_t size) {
        std::uint8_t b[8];
        for (std::size_t i = 0; i < size; ++i)
            b[i] = static_cast<std::uint8_t>(bits >> (8 * i));
        _out.insert(_out.end(), b, b + size);
    }
    void I32(std::int32_t v) { Raw(static_cast<std::uint32_t>(v), 4); }
    // The length prefix counts bytes, not characters, in groups of 7 bits, lowest first, with the
    // high bit set while more follow. Length 300 gives AC 02: 300 & 0x7F is 2C, plus the 80 flag,
    // then 300 >> 7 is 2. An empty string still gets one zero byte, hence the do-while.
    void Str(const std::string& s) {
        std::size_t len = s.size();
        do {
            std::uint8_t b = len & 0x7F;
            len >>= 7;
            if (len) b |= 0x80;
            _out.push_back(b);
        } while (len);
        _out.insert(_out.end(), s.begin(), s.end());
    }

    // Also guards `_nodeIds`, which has the same size as the node list, so call this before
    // indexing that table.
    const Node& NodeAt(NodeIndex n) const {
        if (n >= _g.nodes.size()) throw std::invalid_argument("nrbf: node index out of range");
        return _g.nodes[n];
    }

    // Emits a record on first sight of a name, so call it for a new name only between records,
    // never inside one.
    std::int32_t Library(const std::string& name) {
        for (auto& [lib, id] : _libraries)
            if (lib == name) return id;
        const std::int32_t id = _next++;
        _libraries.emplace_back(name, id);
        U8(std::uint8_t(RecordType::BinaryLibrary));
        I32(id);
        Str(name);
        return id;
    }

    void TypeKinds(const MemberType& t) { U8(std::uint8_t(t.kind)); }
    void TypeInfo(const MemberType& t) {
        switch (t.kind) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                U8(std::uint8_t(t.primitive));
                break;
            case BinaryType::SystemClass:
                Str(t.className);
                break;
            case BinaryType::Class:
                Str(t.className);
                I32(Library(t.library));  // announced before the record that names it
                break;
            default:
                break;
        }
    }

    // The node already has its id, as nodes are numbered before they are queued. Only a root
    // string arrives here as a string; others are written where they are first referenced.
    void WriteTopLevel(NodeIndex index) {
        const Node& n = NodeAt(index);
        const std::int32_t id = _nodeIds[index];
        switch (n.kind) {
            case Node::Kind::Class:
                WriteClass(n, id);
                break;
            case Node::Kind::String:
                WriteString(n, id);
                break;
            case Node::Kind::PrimitiveArray:
                U8(std::uint8_t(RecordType::ArraySinglePrimitive));
                I32(id);
                I32(static_cast<std::int32_t>(n.length));
                U8(std::uint8_t(n.primitive));
                _out.insert(_out.end(), n.data.begin(), n.data.end());
                break;
            case Node::Kind::ObjectArray:
                WriteObjectArray(n, id);
                break;
        }
    }

    void WriteString(const Node& n, std::int32_t id) {
        U8(std::uint8_t(RecordType::BinaryObjectString));
        I32(id);
        Str(std::string(n.Text()));
    }

    void WriteClass(const Node& n, std::int32_t id) {
        if (n.type >= _g.classes.size())
            throw std::invalid_argument("nrbf: class index out of range");
        const ClassInfo& c = _g.classes[n.type];
        if (n.values.size() != c.memberNames.size() || c.memberTypes.size() != c.memberNames.size())
            throw std::invalid_argument("nrbf: member count does not match class " + c.name);
        // Tests against zero rather than for a positive id, because a class first written as an
        // inline record has a negative metadata id.
        if (_metadataIds[n.type] != 0) {
            U8(std::uint8_t(RecordType::ClassWithId));
            I32(id);
            I32(_metadataIds[n.type]);
        } else {
            // Recorded before the member values are written, so an inline record of the same class
            // nested inside this one already refers back to this metadata.
            _metadataIds[n.type] = id;
            // Libraries come before the record: the class's own, then those its members name.
            const std::int32_t libraryId = c.IsSystem() ? 0 : Library(c.library);
            for (const MemberType& t : c.memberTypes)
                if (t.kind == BinaryType::Class) Library(t.library);
            U8(std::uint8_t(c.IsSystem() ? RecordType::SystemClassWithMembersAndTypes
                                         : RecordType::ClassWithMembersAndTypes));
            I32(id);
            Str(c.name);
            I32(static_cast<std::int32_t>(c.memberNames.size()));
            for (const std::string& m : c.memberNames)
                Str(m);
            for (const MemberType& t : c.memberTypes)
                TypeKinds(t);
            // A separate pass because the format lists all the kinds first, then the extra
            // details. The library lookups made here only return ids, as the loop above has
            // already announced each name.
            for (const MemberType& t : c.memberTypes)
                TypeInfo(t);
            if (!c.IsSystem()) I32(libraryId);
        }
        for (std::size_t i = 0; i < n.values.size(); ++i) {
            // Primitive members are bare bytes with no record tag; their type is known from the
            // class metadata.
            if (c.memberTypes[i].kind == BinaryType::Primitive) {
                Raw(n.values[i].bits, PrimitiveSize(c.memberTypes[i].primitive));
            } else {
                WriteValue(n.values[i], c.memberTypes[i]);
            }
        }
    }

    void WriteObjectArray(const Node& n, std::int32_t id) {
        if (n.type >= _g.arrayTypes.size())
            throw std::invalid_argument("nrbf: array type index out of range");
        const MemberType& t = _g.arrayTypes[n.type];
        if (t.kind == BinaryType::Object || t.kind == BinaryType::String) {
            U8(std::uint8_t(t.kind == BinaryType::Object ? RecordType::ArraySingleObject
                                                         : RecordType::ArraySingleString));
            I32(id);
            I32(static_cast<std::int32_t>(n.values.size()));
        } else {
            // Must precede the record tag; otherwise TypeInfo would emit the library record in the
            // middle of the array record.
            if (t.kind == BinaryType::Class) Library(t.library);
            U8(std::uint8_t(RecordType::BinaryArray));
            I32(id);
            U8(0);  // single-dimension, zero-based
            I32(1);
            I32(static_cast<std::int32_t>(n.values.size()));
            TypeKinds(t);
            TypeInfo(t);
        }
        for (std::size_t i = 0; i < n.values.size();) {
            if (!n.values[i].IsNull()) {
                WriteValue(n.values[i], t);
                ++i;
                continue;
            }
            // Counts consecutive nulls so that one record covers them all. A run of 3 takes two
            // bytes, tag and count; a run of 300 does not fit a one-byte count and uses the 32-bit
            // form. The index then skips the entire run.
            std::size_t run = 1;
            while (i + run < n.values.size() && n.values[i + run].IsNull())
                ++run;
            if (run == 1) {
                U8(std::uint8_t(RecordType::ObjectNull));
            } else if (run < 256) {
                U8(std::uint8_t(RecordType::ObjectNullMultiple256));
                U8(static_cast<std::uint8_t>(run));
            } else {
                U8(std::uint8_t(RecordType::ObjectNullMultiple));
                I32(static_cast<std::int32_t>(run));
            }
            i += run;
        }
    }

    [[noreturn]] static void Misfit(std::string_view what, const MemberType& declared) {
        throw std::invalid_argument(
            fmt::format("nrbf: {} in a member of type {}", what, Describe(declared)));
    }

    // Writes a member or element of declared type `declared`; what the reader would not accept
    // there is an error of the caller's graph.
    void WriteValue(const Value& v, const MemberType& declared) {
        switch (v.kind) {
            case Value::Kind::Null:
                U8(std::uint8_t(RecordType::ObjectNull));
                return;
            case Value::Kind::Primitive:
                if (!HoldsTypedPrimitive(declared.kind)) Misfit("a typed primitive", declared);
                U8(std::uint8_t(RecordType::MemberPrimitiveTyped));
                U8(std::uint8_t(v.type));
                Raw(v.bits, PrimitiveSize(v.type));
                return;
            case Value::Kind::Inline: {
                const Node& n = NodeAt(v.node);
                if (n.kind != Node::Kind::Class)
                    throw std::invalid_argument("nrbf: only class records can be inline");
                if (!HoldsClassRecord(declared.kind)) Misfit("an inline record", declared);
                // Value records take the next id, negated; they are never referred to.
                WriteClass(n, -(_next++));
                return;
            }
            case Value::Kind::Reference: {
                const Node& n = NodeAt(v.node);
                if (n.kind == Node::Kind::String && !HoldsString(declared.kind))
                    Misfit("a string", declared);
                if (_nodeIds[v.node] != 0) {
                    U8(std::uint8_t(RecordType::MemberReference));
                    I32(_nodeIds[v.node]);
                    return;
                }
                const std::int32_t id = _next++;
                // Set before anything else is written, so later references, including those from a
                // cycle, find the id and emit only a MemberReference.
                _nodeIds[v.node] = id;
                if (n.kind == Node::Kind::String) {
                    WriteString(n, id);
                    return;
                }
                // A forward reference: the id is promised here and the object follows when the
                // queue reaches it, which keeps long reference chains from deepening the
                // recursion.
                U8(std::uint8_t(RecordType::MemberReference));
                I32(id);
                _queue.push_back(v.node);
                return;
            }
        }
    }

    const Graph& _g;
    std::vector<std::uint8_t>& _out;
    // Id of each node, indexed like the graph's nodes; 0 means not yet numbered, which works
    // because the counter starts at 1. Inline records are not entered here.
    std::vector<std::int32_t> _nodeIds;
    // For each class, the id of the object that carried its full metadata; 0 until that is
    // written.
    std::vector<std::int32_t> _metadataIds;
    std::vector<std::pair<std::string, std::int32_t>> _libraries;
    std::deque<NodeIndex> _queue;
    std::int32_t _next = 1;
};

}  // namespace

// Existing contents of `out` are kept. If the graph proves malformed midway, the bytes appended
// before the throw remain.
void Write(const Graph& graph, std::vector<std::uint8_t>& out) {
    StreamWriter(graph, out).Run();
}

std::vector<std::uint8_t> Write(const Graph& graph) {
    // A close guess of the size: raw data plus a few bytes per value and record.
    std::size_t guess = 1024;
    // Affects only how often the buffer reallocates, not the result. One node with 10 values and
    // no raw data gives 1024 + 16 + 60 = 1100 bytes.
    for (const Node& n : graph.nodes)
        guess += 16 + n.data.size() + 6 * n.values.size();
    std::vector<std::uint8_t> out;
    out.reserve(guess);
    Write(graph, out);
    return out;
}

}  // namespace lotmerge::storage::nrbf
