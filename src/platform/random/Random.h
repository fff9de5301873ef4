#pragma once
// The one global random generator. Every draw of the game goes through it, so a run
// seeded with the same value replays exactly. xoshiro256** seeded through splitmix64;
// the range mappings are our own, so results do not depend on the standard library.

#include <cstdint>

namespace lotmerge::random {

class Generator {
public:
    explicit Generator(std::uint64_t seed = 0x6C6F746D65726765ull) { Seed(seed); }

    void Seed(std::uint64_t seed);
    std::uint64_t NextU64();

    // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // Float in [minInclusive, maxInclusive], both bounds reachable.
    float Range(float minInclusive, float maxInclusive);
    // Float in [0, 1].
    float Value();

private:
    std::uint64_t _s[4]{};
};

// The global generator.
Generator& Global();

inline void Seed(std::uint64_t seed) {
    Global().Seed(seed);
}
inline int Range(int minInclusive, int maxExclusive) {
    return Global().Range(minInclusive, maxExclusive);
}
inline float Range(float minInclusive, float maxInclusive) {
    return Global().Range(minInclusive, maxInclusive);
}
inline float Value() {
    return Global().Value();
}

}  // namespace lotmerge::random
