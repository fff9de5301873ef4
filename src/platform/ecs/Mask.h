/*
 * Keeps a set of component type ids as bits in a fixed array of 64-bit words, so the subset and
 * overlap tests behind query matching take one pass over the words and no allocation. Ids are not
 * range-checked: callers must pass ids below kWords * 64.
 */
#pragma once
// A set of component types, one bit per type id; every entity carries one.

#include <cstdint>

#include "platform/ecs/TypeRegistry.h"

namespace lotmerge::ecs {

struct ComponentMask {
    static constexpr int kWords = static_cast<int>(kMaxComponentTypes / 64);
    std::uint64_t Words[kWords]{};

    // The high bits of the id pick the word and the low six the bit: id 70 lands in word 1, bit 6.
    void Set(ComponentTypeId id) { Words[id >> 6] |= (std::uint64_t{1} << (id & 63)); }
    void Reset(ComponentTypeId id) { Words[id >> 6] &= ~(std::uint64_t{1} << (id & 63)); }
    bool Test(ComponentTypeId id) const { return (Words[id >> 6] >> (id & 63)) & 1; }
    // True for an empty `o`, so a query that requires nothing passes this test with any mask.
    bool ContainsAll(const ComponentMask& o) const {
        for (int i = 0; i < kWords; ++i)
            if ((Words[i] & o.Words[i]) != o.Words[i]) return false;
        return true;
    }
    bool Intersects(const ComponentMask& o) const {
        for (int i = 0; i < kWords; ++i)
            if (Words[i] & o.Words[i]) return true;
        return false;
    }
    bool IsEmpty() const {
        for (int i = 0; i < kWords; ++i)
            if (Words[i]) return false;
        return true;
    }
    void Clear() {
        for (auto& w : Words)
            w = 0;
    }
    ComponentMask& operator|=(const ComponentMask& o) {
        for (int i = 0; i < kWords; ++i)
            Words[i] |= o.Words[i];
        return *this;
    }
    friend bool operator==(const ComponentMask&, const ComponentMask&) = default;

    // Calls f(id) for each set bit, in ascending id order.
    template <typename F>
    void ForEachSet(F&& f) const {
        for (int w = 0; w < kWords; ++w) {
            std::uint64_t bits = Words[w];
            while (bits) {
                const int b = __builtin_ctzll(bits);
                // Drops the lowest set bit, so 0b10100 yields 2, then 4. The loop condition keeps
                // zero away from __builtin_ctzll, whose result is undefined for it.
                bits &= bits - 1;
                f(static_cast<ComponentTypeId>(w * 64 + b));
            }
        }
    }
};

}  // namespace lotmerge::ecs
