#pragma once
// Writes RGBA pixels (rows from the top down) as a PNG file.

#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

namespace lotmerge::app::gfx {

// False (and `error` set, one line) when the file cannot be written.
bool WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& error);

}  // namespace lotmerge::app::gfx
