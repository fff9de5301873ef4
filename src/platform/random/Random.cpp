/*
 * Expands one 64-bit seed into four state words and draws a repeatable stream from them. Every
 * integer and float mapping takes its bits from NextU64, so adding, dropping or reordering a draw
 * changes the results that follow.
 */
#include "platform/random/Random.h"

namespace lotmerge::random {
namespace {

// Advances x in place, which is why repeated calls in Seed fill the state with different words.
std::uint64_t SplitMix(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    // k must lie in 1..63; a k of 0 would shift by 64, which is undefined.
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Generator::Seed(std::uint64_t seed) {
    for (auto& s : _s)
        s = SplitMix(seed);
}

std::uint64_t Generator::NextU64() {
    const std::uint64_t result = Rotl(_s[1] * 5, 7) * 9;
    const std::uint64_t t = _s[1] << 17;
    _s[2] ^= _s[0];
    _s[3] ^= _s[1];
    _s[1] ^= _s[2];
    _s[0] ^= _s[3];
    _s[2] ^= t;
    _s[3] = Rotl(_s[3], 45);
    return result;
}

int Generator::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened before subtracting, because the distance from INT_MIN to INT_MAX does not fit in an
    // int.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased.
    std::uint64_t x = NextU64() >> 32;
    std::uint64_t m = x * span;
    std::uint64_t low = m & 0xFFFFFFFFull;
    if (low < span) {
        // Equals 2^32 mod span. For a span of 6 it is 4, so a low half below 4 is drawn again; x =
        // 0x80000001 gives a low half of 6 and the result offset 3.
        const std::uint64_t threshold = (0x100000000ull - span) % span;
        while (low < threshold) {
            x = NextU64() >> 32;
            m = x * span;
            low = m & 0xFFFFFFFFull;
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(m >> 32));
}

float Generator::Value() {
    // 24 random bits over 2^24 - 1 steps, so both 0 and 1 come out.
    return static_cast<float>(NextU64() >> 40) / 16777215.0f;
}

float Generator::Range(float minInclusive, float maxInclusive) {
    const float t = Value();
    const float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Guard rounding so the result never leaves the closed range.
    if (minInclusive <= maxInclusive)
        return v < minInclusive ? minInclusive : (v > maxInclusive ? maxInclusive : v);
    return v;
}

Generator& Global() {
    static Generator generator;
    return generator;
}

}  // namespace lotmerge::random
