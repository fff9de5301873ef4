#pragma once
// Writes an object graph as one MS-NRBF stream laid out the way .NET's BinaryFormatter lays out
// the same graph: the root first with id 1; each library announced just before its first use;
// value records inline with negative ids; referenced objects after the object that refers to
// them, in the order they were first referred to; strings inline at their first use; the
// metadata of each class written once and referred to by ClassWithId afterwards; runs of nulls
// in object arrays folded into ObjectNullMultiple records.

#include <cstdint>
#include <vector>

#include "platform/storage/NrbfGraph.h"

namespace lotmerge::storage::nrbf {

// Appends the stream for `graph` (whose root must be set) to `out`. A malformed graph (a node
// index out of range, a member count that does not match its class) throws
// std::invalid_argument: that is a fault of the caller, not of outside data.
void Write(const Graph& graph, std::vector<std::uint8_t>& out);
std::vector<std::uint8_t> Write(const Graph& graph);

}  // namespace lotmerge::storage::nrbf
