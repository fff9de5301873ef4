#pragma once
// Raised by the readers of outside data when a file is damaged or not what it claims to be.
// The message says what is wrong and at which byte offset ("at byte 42: ...").

#include <cstddef>
#include <stdexcept>
#include <string>

namespace lotmerge::storage {

class FormatError : public std::runtime_error {
public:
    FormatError(std::size_t offset, const std::string& what)
        : std::runtime_error("at byte " + std::to_string(offset) + ": " + what), _offset(offset) {}

    std::size_t Offset() const { return _offset; }

private:
    std::size_t _offset;
};

}  // namespace lotmerge::storage
