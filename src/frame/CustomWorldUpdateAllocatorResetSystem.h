#pragma once
// Resets the world's per-update scratch allocator once per tick, first thing.

#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {

class CustomWorldUpdateAllocatorResetSystem final : public ecs::UnmanagedSystem {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnUpdate() override;
};

}  // namespace lotmerge::EntitiesExt
