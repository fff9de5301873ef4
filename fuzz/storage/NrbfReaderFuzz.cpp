// Any bytes: the reader accepts them or throws FormatError, within its time and memory bounds.
// A stream it accepts writes back to one that reads again and writes the same bytes, and the
// profile's schema check of it accepts or throws FormatError too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "flow/PlayerDataFormat.h"
#include "platform/storage/NrbfReader.h"
#include "platform/storage/NrbfWriter.h"

using namespace lotmerge;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    storage::nrbf::Graph graph;
    try {
        graph = storage::nrbf::Read(std::span<const std::uint8_t>(data, size));
    } catch (const storage::FormatError&) {
        return 0;
    }
    const auto bytes = storage::nrbf::Write(graph);
    const auto again = storage::nrbf::Write(storage::nrbf::Read(bytes));
    if (again != bytes) std::abort();
    try {
        Profile::PlayerDataFormat::FromGraph(
            storage::nrbf::Read(bytes, Profile::PlayerDataFormat::Limits));
    } catch (const storage::FormatError&) {
    }
    return 0;
}
