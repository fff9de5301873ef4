#pragma once
// How far from the origin a coordinate may lie before it counts as garbage rather than a map
// (metres). A baked graph and the positions asked of it get the wide limit, which keeps Detour's
// tile indices and count products far from overflow; what goes into a bake gets the narrow one,
// which keeps the Recast grid within memory.

namespace lotmerge::nav {

inline constexpr float kMaxGraphCoordinate = 1.0e6f;
inline constexpr float kMaxBakeCoordinate = 1.0e5f;

}  // namespace lotmerge::nav
