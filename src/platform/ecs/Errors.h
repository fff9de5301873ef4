#pragma once
// The invalid-operation error: configuration faults of the program (bad system declarations,
// misuse of the entity manager). Never thrown because of player data.

#include <stdexcept>
#include <string>

namespace lotmerge::ecs {

class InvalidOperationError : public std::logic_error {
public:
    explicit InvalidOperationError(const std::string& what) : std::logic_error(what) {}
};

}  // namespace lotmerge::ecs
