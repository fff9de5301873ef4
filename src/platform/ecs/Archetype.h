#pragma once
// An archetype: a cached set of component types that entities are created with.

#include <vector>

#include "platform/ecs/Mask.h"

namespace lotmerge::ecs {

class Archetype {
public:
    Archetype() = default;
    explicit Archetype(std::vector<ComponentTypeId> types);

    const std::vector<ComponentTypeId>& Types() const { return _types; }
    const ComponentMask& Mask() const { return _mask; }
    bool Valid() const { return _valid; }
    bool Has(ComponentTypeId id) const { return _mask.Test(id); }

    friend bool operator==(const Archetype& a, const Archetype& b) {
        return a._valid == b._valid && a._mask == b._mask;
    }

private:
    std::vector<ComponentTypeId> _types;  // sorted, unique
    ComponentMask _mask;
    bool _valid = false;
};

}  // namespace lotmerge::ecs
