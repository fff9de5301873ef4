#pragma once
// The engine's colour value: linear red, green, blue and alpha, each nominally 0..1.

namespace lotmerge::engine {

struct Color {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    friend bool operator==(const Color&, const Color&) = default;
};

}  // namespace lotmerge::engine
