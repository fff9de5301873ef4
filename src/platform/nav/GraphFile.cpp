/*
 * Packs a set of baked graphs into one byte block and unpacks such a block again, refusing
 * whatever breaks the format. Writing checks names, agents and tile sizes, adds up the total size,
 * fills a zeroed buffer and seals it with a checksum. Reading runs from the outside in: header
 * fields, file size and checksum first, then record by record with a moving offset, with each tile
 * going through ValidateTileData before it is copied. Both directions share CheckName and
 * CheckAgent, so they agree on what a legal name or agent is.
 */
#include "platform/nav/GraphFile.h"

#include "platform/nav/TileValidator.h"

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace lotmerge::nav {
namespace {

// Get and Put copy numbers in the machine's own byte order, so on a big-endian target every field
// would come out reversed.
static_assert(std::endian::native == std::endian::little,
              "graph files and Detour tiles are stored little-endian");

using namespace graph_file;

// Copies the bytes out instead of casting the pointer, because a field may lie at an address not
// aligned for T. There is no bounds check: the caller must know that offset + sizeof(T) lies
// within bytes.
template <typename T>
T Get(std::span<const std::uint8_t> bytes, std::size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof(T));
    return value;
}

template <typename T>
void Put(std::vector<std::uint8_t>& bytes, std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof(T));
}

// Entry i is the CRC remainder of the single byte i, found by shifting out its eight bits lowest
// first, as the reflected form of the polynomial needs. Crc32 can then take a whole byte per step.
std::array<std::uint32_t, 256> MakeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t i = 0; i < 256; ++i) {
        std::uint32_t c = i;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

// Gives the checksum as if its own field held zeros, without touching or copying the buffer: bytes
// 0 to 23, four zero bytes, then everything from byte 28, chained through the crc argument. Needs
// at least a full header.
std::uint32_t FileChecksum(std::span<const std::uint8_t> bytes) {
    const std::uint8_t zero[4] = {0, 0, 0, 0};
    std::uint32_t crc = Crc32(bytes.first(kChecksumOffset));
    crc = Crc32(zero, crc);
    return Crc32(bytes.subspan(kChecksumOffset + 4), crc);
}

// Returns an empty string when the agent is acceptable. The finite test must come first, since a
// NaN makes each range comparison below false and would pass them.
std::string CheckAgent(const AgentParams& a) {
    const float values[] = {a.radius, a.height, a.maxClimb, a.maxSlopeDegrees};
    for (float v : values) {
        if (!std::isfinite(v)) return "agent parameters are not finite numbers";
    }
    if (a.radius < 0.0f || a.radius > 50.0f) {
        return fmt::format("agent radius {} m is outside [0, 50]", a.radius);
    }
    if (a.height <= 0.0f || a.height > 100.0f) {
        return fmt::format("agent height {} m is outside (0, 100]", a.height);
    }
    if (a.maxClimb < 0.0f || a.maxClimb > a.height) {
        return fmt::format("agent max climb {} m is outside [0, height {}]", a.maxClimb, a.height);
    }
    if (a.maxSlopeDegrees < 0.0f || a.maxSlopeDegrees > 89.0f) {
        return fmt::format("agent max slope {} degrees is outside [0, 89]", a.maxSlopeDegrees);
    }
    return {};
}

// The limit counts bytes, not characters. Reading them as unsigned char keeps UTF-8 bytes from
// 0x80 up from turning negative and being taken for control characters.
std::string CheckName(const std::string& name) {
    if (name.empty()) return "graph name is empty";
    if (name.size() > kMaxNameBytes) {
        return fmt::format("graph name '{}' is longer than {} bytes", name, kMaxNameBytes);
    }
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7f) return "graph name holds control characters";
    }
    return {};
}

}  // namespace

// Inverts the running value on entry and exit. The two inversions cancel between chained calls, so
// passing one result as the next crc equals a single call over the joined bytes.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc) {
    static const std::array<std::uint32_t, 256> table = MakeCrcTable();
    crc = ~crc;
    for (std::uint8_t b : bytes)
        crc = table[(crc ^ b) & 0xffu] ^ (crc >> 8);
    return ~crc;
}

std::vector<std::uint8_t> WriteGraphFile(const GraphFileContents& contents) {
    if (contents.graphs.empty() || contents.graphs.size() > kMaxGraphs) {
        throw std::invalid_argument(fmt::format("a graph file holds 1 to {} graphs, not {}",
                                                kMaxGraphs, contents.graphs.size()));
    }
    // Checks every graph before anything is allocated and sums the exact file size. One graph with
    // 100 tile bytes gives 32 + 64 + 100 = 196.
    std::size_t size = kHeaderSize;
    for (const GraphRecord& g : contents.graphs) {
        if (std::string e = CheckName(g.name); !e.empty()) throw std::invalid_argument(e);
        if (std::string e = CheckAgent(g.agent); !e.empty()) throw std::invalid_argument(e);
        if (g.tileData.size() % 4 != 0 || g.tileData.size() > kMaxTileBytes) {
            throw std::invalid_argument(
                fmt::format("tile data of graph '{}' is {} bytes", g.name, g.tileData.size()));
        }
        size += kRecordHeaderSize + g.tileData.size();
    }

    // The zero fill also supplies the reserved fields and the name padding, which ReadGraphFile
    // insists are 0.
    std::vector<std::uint8_t> bytes(size, 0);
    std::memcpy(bytes.data(), kMagic, 4);
    Put<std::uint16_t>(bytes, kVersionOffset, kVersion);
    Put<std::uint16_t>(bytes, 6, static_cast<std::uint16_t>(kHeaderSize));
    Put<std::uint64_t>(bytes, kHashOffset, contents.geometryHash);
    Put<std::uint32_t>(bytes, kGraphCountOffset,
                       static_cast<std::uint32_t>(contents.graphs.size()));
    // The cast cannot lose bits: 16 graphs of 64 MiB plus headers come to little over 1 GiB.
    Put<std::uint32_t>(bytes, kFileSizeOffset, static_cast<std::uint32_t>(size));
    std::size_t at = kHeaderSize;
    for (const GraphRecord& g : contents.graphs) {
        // At most 31 of the 32 name bytes are written, so a terminating NUL remains.
        std::memcpy(bytes.data() + at, g.name.data(), g.name.size());
        Put<float>(bytes, at + 32, g.agent.radius);
        Put<float>(bytes, at + 36, g.agent.height);
        Put<float>(bytes, at + 40, g.agent.maxClimb);
        Put<float>(bytes, at + 44, g.agent.maxSlopeDegrees);
        Put<std::uint32_t>(bytes, at + 48, static_cast<std::uint32_t>(g.tileData.size()));
        at += kRecordHeaderSize;
        if (!g.tileData.empty())
            std::memcpy(bytes.data() + at, g.tileData.data(), g.tileData.size());
        at += g.tileData.size();
    }
    // Must be the last write, since the checksum covers all the other fields.
    Put<std::uint32_t>(bytes, kChecksumOffset, FileChecksum(bytes));
    return bytes;
}

GraphFileReadResult ReadGraphFile(std::span<const std::uint8_t> bytes) {
    GraphFileReadResult result;
    // Drops graphs already read, so a failed result never carries part of a file.
    auto fail = [&](std::string text) {
        result.contents = {};
        result.error = std::move(text);
        return result;
    };
    if (bytes.size() < kHeaderSize) {
        return fail(fmt::format("file is {} bytes, too short for the {}-byte header", bytes.size(),
                                kHeaderSize));
    }
    if (std::memcmp(bytes.data(), kMagic, 4) != 0) {
        return fail("not a navigation graph file (its first bytes are not \"LMNV\")");
    }
    const auto version = Get<std::uint16_t>(bytes, kVersionOffset);
    if (version != kVersion) {
        return fail(fmt::format("format version {} is not supported (this build reads version {})",
                                version, kVersion));
    }
    if (const auto headerSize = Get<std::uint16_t>(bytes, 6); headerSize != kHeaderSize) {
        return fail(fmt::format("header size is {}, expected {}", headerSize, kHeaderSize));
    }
    // Comes before the checksum so that a cut-off file is reported as such and not as a mere
    // mismatch.
    const auto fileSize = Get<std::uint32_t>(bytes, kFileSizeOffset);
    if (fileSize != bytes.size()) {
        return fail(fmt::format("file is {} bytes but its header says {} (truncated or padded)",
                                bytes.size(), fileSize));
    }
    const auto stored = Get<std::uint32_t>(bytes, kChecksumOffset);
    if (const std::uint32_t computed = FileChecksum(bytes); stored != computed) {
        return fail(fmt::format(
            "checksum mismatch (stored 0x{:08x}, computed 0x{:08x}): the file is corrupted", stored,
            computed));
    }
    if (Get<std::uint32_t>(bytes, 28) != 0) return fail("reserved header field is not 0");
    const auto graphCount = Get<std::uint32_t>(bytes, kGraphCountOffset);
    if (graphCount < 1 || graphCount > kMaxGraphs) {
        return fail(fmt::format("graph count {} is outside [1, {}]", graphCount, kMaxGraphs));
    }

    result.contents.geometryHash = Get<std::uint64_t>(bytes, kHashOffset);
    std::size_t at = kHeaderSize;
    for (std::uint32_t i = 0; i < graphCount; ++i) {
        // Here at never exceeds the file size, so the subtraction cannot wrap around.
        if (bytes.size() - at < kRecordHeaderSize) {
            return fail(fmt::format("graph {}: record header at byte {} runs past the end", i, at));
        }
        const auto* nameBytes = reinterpret_cast<const char*>(bytes.data() + at);
        // Without a NUL the search ends at 32, which the next test rejects as longer than 31.
        const auto nameLength =
            static_cast<std::size_t>(std::find(nameBytes, nameBytes + 32, '\0') - nameBytes);
        if (nameLength > kMaxNameBytes) {
            return fail(fmt::format("graph {}: name at byte {} is not NUL-terminated", i, at));
        }
        GraphRecord record;
        record.name.assign(nameBytes, nameLength);
        // Leaves exactly one valid encoding for each name, with no stray bytes hidden behind the
        // NUL.
        for (std::size_t k = nameLength; k < 32; ++k) {
            if (bytes[at + k] != 0) {
                return fail(
                    fmt::format("graph {}: name padding at byte {} is not zero", i, at + k));
            }
        }
        if (std::string e = CheckName(record.name); !e.empty()) {
            return fail(fmt::format("graph {}: {}", i, e));
        }
        for (const GraphRecord& earlier : result.contents.graphs) {
            if (earlier.name == record.name) {
                return fail(fmt::format("graph {}: name '{}' is used twice", i, record.name));
            }
        }
        const std::string where = fmt::format("graph {} ('{}')", i, record.name);
        record.agent.radius = Get<float>(bytes, at + 32);
        record.agent.height = Get<float>(bytes, at + 36);
        record.agent.maxClimb = Get<float>(bytes, at + 40);
        record.agent.maxSlopeDegrees = Get<float>(bytes, at + 44);
        if (std::string e = CheckAgent(record.agent); !e.empty()) {
            return fail(fmt::format("{}: {}", where, e));
        }
        const auto tileSize = Get<std::uint32_t>(bytes, at + 48);
        // Covers the three reserved words at offsets 52, 56 and 60.
        for (std::size_t k = 52; k < kRecordHeaderSize; k += 4) {
            if (Get<std::uint32_t>(bytes, at + k) != 0) {
                return fail(fmt::format("{}: reserved record field is not 0", where));
            }
        }
        at += kRecordHeaderSize;
        if (tileSize % 4 != 0 || tileSize > kMaxTileBytes) {
            return fail(fmt::format("{}: tile data size {} is not a multiple of 4 up to {}", where,
                                    tileSize, kMaxTileBytes));
        }
        // With the 196-byte file from a single 100-byte tile, at is 96 here and exactly 100 bytes
        // remain.
        if (bytes.size() - at < tileSize) {
            return fail(fmt::format("{}: {} bytes of tile data at byte {} run past the end", where,
                                    tileSize, at));
        }
        const auto tile = bytes.subspan(at, tileSize);
        if (TileCheck check = ValidateTileData(tile); !check.Ok()) {
            return fail(fmt::format("{}: {}", where, check.error));
        }
        record.tileData.assign(tile.begin(), tile.end());
        at += tileSize;
        result.contents.graphs.push_back(std::move(record));
    }
    // The header's size can match the buffer while the records fill less of it; those leftover
    // bytes are refused.
    if (at != bytes.size()) {
        return fail(fmt::format("{} unused bytes after the last graph", bytes.size() - at));
    }
    return result;
}

// The size goes in before the checksum, which covers it. Also returns false when the length does
// not fit the 32-bit size field. No other field is checked or repaired, so deliberately broken
// contents stay broken.
bool ResealGraphFile(std::vector<std::uint8_t>& bytes) {
    if (bytes.size() < kHeaderSize || bytes.size() > 0xffffffffu) return false;
    Put<std::uint32_t>(bytes, kFileSizeOffset, static_cast<std::uint32_t>(bytes.size()));
    Put<std::uint32_t>(bytes, kChecksumOffset, FileChecksum(bytes));
    return true;
}

}  // namespace lotmerge::nav
