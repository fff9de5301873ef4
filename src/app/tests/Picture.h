#pragma once
// A screenshot read back for the end-to-end tests: RGBA pixels addressed from the bottom-left
// corner, as the canvas and the pointer count.

#include <stb_image.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace lotmerge::app::testing {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;

    // (x, y) from the bottom-left corner.
    const std::uint8_t* At(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(height - 1 - y) * width + x) * 4];
    }
    // Pixels of [x0, x1) x [y0, y1) for which `is` holds.
    int Count(int x0, int y0, int x1, int y1,
              const std::function<bool(const std::uint8_t*)>& is) const {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                n += is(At(x, y)) ? 1 : 0;
        return n;
    }
};

// False (and `why` says why) when the file is no readable PNG.
inline bool LoadPicture(const std::string& path, Picture& out, std::string& why) {
    int channels = 0;
    stbi_uc* pixels = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (!pixels) {
        why = stbi_failure_reason();
        return false;
    }
    out.rgba.assign(pixels, pixels + static_cast<std::size_t>(out.width) * out.height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace lotmerge::app::testing
