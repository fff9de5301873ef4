#pragma once
// Handle of a graph loaded into a PathService. Ids are never reused within one service, so a
// handle of a removed graph stays invalid. The default value means "no graph".

#include <cstdint>

namespace lotmerge::nav {

struct GraphId {
    std::uint32_t value = 0;

    bool IsValid() const { return value != 0; }
    friend bool operator==(GraphId, GraphId) = default;
};

}  // namespace lotmerge::nav
