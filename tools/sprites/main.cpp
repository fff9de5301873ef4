// Draws the user interface's sprites into a folder: white rounded panels of a few radii (for
// sliced images, tinted by their colour), a white disc, a ring and the coin. Shapes are
// anti-aliased by their signed distance, so edges are smooth at any tint.
//
//   lotmerge-sprites OUT_DIR
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

namespace {

struct Rgba {
    float r, g, b, a;
};

// Coverage of a pixel by a shape whose signed distance (negative inside) is d pixels.
float Cover(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

// Signed distance to a rounded square of half-size h with corner radius r, centred at 0.
float RoundedBox(float x, float y, float h, float r) {
    const float qx = std::abs(x) - (h - r), qy = std::abs(y) - (h - r);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
}

bool Write(const std::string& dir, const std::string& name, int size,
           const std::function<Rgba(float, float)>& shade) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Pixel centre relative to the picture's centre.
            const float cx = static_cast<float>(x) + 0.5f - size * 0.5f;
            const float cy = static_cast<float>(y) + 0.5f - size * 0.5f;
            const Rgba c = shade(cx, cy);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = static_cast<std::uint8_t>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255));
            p[1] = static_cast<std::uint8_t>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255));
            p[2] = static_cast<std::uint8_t>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255));
            p[3] = static_cast<std::uint8_t>(std::lround(std::clamp(c.a, 0.0f, 1.0f) * 255));
        }
    const std::string path = dir + "/" + name + ".png";
    if (!stbi_write_png(path.c_str(), size, size, 4, px.data(), size * 4)) {
        std::fprintf(stderr, "lotmerge-sprites: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lotmerge-sprites OUT_DIR\n");
        return 2;
    }
    const std::string dir = argv[1];
    auto panel = [](float half, float radius) {
        return [half, radius](float x, float y) {
            return Rgba{1, 1, 1, Cover(RoundedBox(x, y, half, radius))};
        };
    };
    bool ok = true;
    // Sliced panels: the border in assets.json equals the radius plus a pixel.
    ok &= Write(dir, "panel", 64, panel(31.0f, 22.0f));
    ok &= Write(dir, "pill", 64, panel(31.0f, 30.0f));
    ok &= Write(dir, "rounded_small", 32, panel(15.0f, 9.0f));
    ok &= Write(dir, "disc", 64, [](float x, float y) {
        return Rgba{1, 1, 1, Cover(std::hypot(x, y) - 31.0f)};
    });
    ok &= Write(dir, "ring", 64, [](float x, float y) {
        const float d = std::hypot(x, y);
        return Rgba{1, 1, 1, Cover(std::abs(d - 27.0f) - 4.0f)};
    });
    // The coin: a gold disc, a darker rim and a lighter inner face.
    ok &= Write(dir, "coin", 64, [](float x, float y) {
        const float d = std::hypot(x, y);
        const float rim = Cover(d - 25.0f);  // 1 on the face, 0 on the rim
        const float shine = std::clamp(0.5f + (y - x) / 90.0f, 0.0f, 1.0f) * 0.25f;
        const Rgba gold{0.98f, 0.78f + shine * 0.4f, 0.18f + shine, 1};
        const Rgba dark{0.85f, 0.55f, 0.08f, 1};
        return Rgba{dark.r + (gold.r - dark.r) * rim, dark.g + (gold.g - dark.g) * rim,
                    dark.b + (gold.b - dark.b) * rim, Cover(d - 31.0f)};
    });
    return ok ? 0 : 1;
}
