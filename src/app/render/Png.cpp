/*
 * Checks the pixel buffer against the picture's size, encodes it in memory and passes the bytes on
 * to be written, with a message in `error` for each way to fail.
 */
#include "app/render/Png.h"

#include <cstdint>
#include <vector>

#include <fmt/format.h>
#include <stb_image_write.h>

#include "platform/storage/Files.h"

namespace lotmerge::app::gfx {

bool WritePng(const std::string& path, glm::ivec2 size, const std::vector<std::uint8_t>& rgba,
              std::string& error) {
    const auto expected = static_cast<std::size_t>(size.x) * static_cast<std::size_t>(size.y) * 4;
    // The size test is needed beside the byte count: an empty buffer would match 0x0. A 540x960
    // picture takes 2073600 bytes.
    if (size.x <= 0 || size.y <= 0 || rgba.size() != expected) {
        error = fmt::format("cannot write {}: {} bytes for a {}x{} picture", path, rgba.size(),
                            size.x, size.y);
        return false;
    }
    // Encoded in memory and written by a writer that checks every write and the close: the
    // encoder's own file output ignores a full disk.
    std::vector<std::uint8_t> png;
    // The encoder may deliver its output in several pieces, so each is appended. The lambda
    // captures nothing, as it must convert to a plain function pointer; the vector arrives through
    // `context`.
    const auto append = [](void* context, void* data, int length) {
        auto* out = static_cast<std::vector<std::uint8_t>*>(context);
        const auto* bytes = static_cast<const std::uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + length);
    };
    if (stbi_write_png_to_func(append, &png, size.x, size.y, 4, rgba.data(), size.x * 4) == 0) {
        error = fmt::format("cannot encode the screenshot for {}", path);
        return false;
    }
    std::string why;
    if (!storage::WriteOutputFile(path, png, why)) {
        error = "cannot write the screenshot to " + why;
        return false;
    }
    return true;
}

}  // namespace lotmerge::app::gfx
