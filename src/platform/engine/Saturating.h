#pragma once
// Integer sums and products that stop at the type's limits instead of overflowing: for values
// that outside data (a save file, content) can make as large as it likes.

#include <limits>
#include <type_traits>

namespace lotmerge::engine {

// The result, or the nearest limit when it does not fit; `saturated` (when given) tells which.
template <typename T>
constexpr T SaturatingAdd(T a, T b, bool* saturated = nullptr) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T out{};
    const bool over = __builtin_add_overflow(a, b, &out);
    if (saturated) *saturated = over;
    if (!over) return out;
    return b > 0 ? std::numeric_limits<T>::max() : std::numeric_limits<T>::min();
}

template <typename T>
constexpr T SaturatingMul(T a, T b, bool* saturated = nullptr) {
    static_assert(std::is_integral_v<T> && std::is_signed_v<T>);
    T out{};
    const bool over = __builtin_mul_overflow(a, b, &out);
    if (saturated) *saturated = over;
    if (!over) return out;
    return (a < 0) != (b < 0) ? std::numeric_limits<T>::min() : std::numeric_limits<T>::max();
}

}  // namespace lotmerge::engine
