/*
 * Appends fields to a byte vector in stream order, low byte first, with each appending call
 * returning the object so that a record reads as one chain. Nothing is validated, which lets tests
 * build broken streams.
 */
#pragma once
// Hand-built MS-NRBF bytes for reader tests: each call appends one field of a record.

#include <cstdint>
#include <string>
#include <vector>

namespace lotmerge::storagetest {

struct NrbfBytes {
    std::vector<std::uint8_t> b;

    NrbfBytes& U8(std::uint8_t v) {
        b.push_back(v);
        return *this;
    }
    NrbfBytes& I16(std::uint16_t v) {
        U8(v & 0xFF);
        return U8(v >> 8);
    }
    NrbfBytes& I32(std::int32_t v) {
        const auto u = static_cast<std::uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            U8(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    NrbfBytes& I64(std::int64_t v) {
        const auto u = static_cast<std::uint64_t>(v);
        for (int i = 0; i < 8; ++i)
            U8(static_cast<std::uint8_t>(u >> (8 * i)));
        return *this;
    }
    // The length goes first, seven bits per byte from the low end, with the top bit set while more
    // follow: 200 becomes C8 01. An empty string still writes one zero byte.
    NrbfBytes& Str(const std::string& s) {
        std::size_t n = s.size();
        do {
            std::uint8_t x = n & 0x7F;
            n >>= 7;
            if (n) x |= 0x80;
            U8(x);
        } while (n);
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    NrbfBytes& Header(std::int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
    NrbfBytes& Library(std::int32_t id, const std::string& name = "Lib") {
        return U8(12).I32(id).Str(name);
    }
    // ClassWithMembersAndTypes whose members are all Int32.
    NrbfBytes& IntClass(std::int32_t id, const std::string& name,
                        const std::vector<std::string>& members, std::int32_t library = 2) {
        // Writes the layout only: names, then a kind byte per member, then a type byte per member.
        // The caller appends the member values. Library 2 must be declared beforehand.
        U8(5).I32(id).Str(name).I32(static_cast<std::int32_t>(members.size()));
        for (auto& m : members)
            Str(m);
        for (std::size_t i = 0; i < members.size(); ++i)
            U8(0);
        for (std::size_t i = 0; i < members.size(); ++i)
            U8(8);
        return I32(library);
    }
    NrbfBytes& End() { return U8(11); }
    std::size_t Size() const { return b.size(); }
};

}  // namespace lotmerge::storagetest
