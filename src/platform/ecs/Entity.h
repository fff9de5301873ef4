#pragma once
// Entity handle: an index into the world's entity table and the version that index had
// when the handle was made. The null entity (0, 0) means none; live entities have version >= 1.

#include <cstddef>
#include <cstdint>
#include <functional>

namespace lotmerge::ecs {

struct Entity {
    std::uint32_t Index = 0;
    std::uint32_t Version = 0;

    static constexpr Entity Null() { return {}; }
    constexpr bool IsNull() const { return Index == 0 && Version == 0; }
    // A placeholder made by a command buffer; it names a real entity only after playback.
    constexpr bool IsDeferred() const { return Version == 0 && Index != 0; }

    friend constexpr bool operator==(Entity, Entity) = default;
    friend constexpr auto operator<=>(Entity, Entity) = default;
};

}  // namespace lotmerge::ecs

template <>
struct std::hash<lotmerge::ecs::Entity> {
    std::size_t operator()(lotmerge::ecs::Entity e) const noexcept {
        return std::hash<std::uint64_t>{}((std::uint64_t{e.Version} << 32) | e.Index);
    }
};
