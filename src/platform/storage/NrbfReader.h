#pragma once
// A strict, bounded reader of MS-NRBF streams, for files from outside (the save file).
// It accepts what .NET's BinaryFormatter writes for plain object graphs: the stream header,
// libraries, class records with member types (and ClassWithId), strings, single-dimension
// arrays, member references, nulls and the end record. Anything else, anything cut short,
// any id that dangles or repeats, any object that nothing refers to and any byte after the
// end record throws storage::FormatError naming the byte offset. Work is linear in the file
// size, nesting is capped, and memory stays within a small multiple of the file size.

#include <cstdint>
#include <span>

#include "platform/storage/FormatError.h"
#include "platform/storage/NrbfGraph.h"

namespace lotmerge::storage::nrbf {

struct ReadLimits {
    // Deepest nesting of value records written inline (a top-level record is depth 0).
    std::uint32_t maxDepth = 32;
};

Graph Read(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

}  // namespace lotmerge::storage::nrbf
