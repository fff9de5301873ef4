#include "app/render/Png.h"

#include <cerrno>
#include <cstring>

#include <fmt/format.h>
#include <stb_image_write.h>

namespace lotmerge::app::gfx {

bool WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    const auto expected = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4;
    if (size.x <= 0 || size.y <= 0 || rgba.size() != expected) {
        error = fmt::format("cannot write {}: {} bytes for a {}x{} picture", path, rgba.size(),
                            size.x, size.y);
        return false;
    }
    errno = 0;
    if (stbi_write_png(path.c_str(), size.x, size.y, 4, rgba.data(), size.x * 4) == 0) {
        error = fmt::format("cannot write the screenshot to {}: {}", path,
                            errno ? std::strerror(errno) : "write failed");
        return false;
    }
    return true;
}

}  // namespace lotmerge::app::gfx
