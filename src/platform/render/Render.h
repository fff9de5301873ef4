#pragma once
// What the renderer draws, as scene components: cameras and renderers made of primitives
// (boxes, cylinders, spheres, flat quads) with colours. No graphics API here; the desktop front
// end walks the scene and draws what it finds.
//
// Template JSON:
//   {"type": "Renderer", "fields": {"primitives": [
//       {"shape": "box", "size": [2, 1, 4], "offset": [0, 0.5, 0], "rotation": [0, 0, 0],
//        "color": [0.9, 0.2, 0.2, 1]}]}}
//   {"type": "Camera", "fields": {"fieldOfView": 50, "nearClip": 0.3, "farClip": 500,
//                                 "background": [0.5, 0.7, 0.9, 1]}}

#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/ScreenRay.h"
#include "platform/scene/Component.h"

namespace lotmerge::render {

struct Color {
    float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
    friend bool operator==(const Color&, const Color&) = default;
};

enum class Shape { Box, Cylinder, Sphere, Quad };

// One primitive in the renderer's local space. Box and quad sizes are full extents; a cylinder
// stands along y with diameter size.x and height size.y; a sphere has diameter size.x. A quad
// lies in the local xz plane facing +y.
struct Primitive {
    Shape shape = Shape::Box;
    glm::vec3 size{1.0f};
    glm::vec3 offset{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Color color;
};

// Stable id of a shader property name ("_Color", "_Fill").
std::int32_t ShaderPropertyId(std::string_view name);
inline const std::int32_t kColorProperty = ShaderPropertyId("_Color");
// A colour mixed over the drawn colour, by its alpha (0 leaves the colour as it is).
inline const std::int32_t kHighlightProperty = ShaderPropertyId("_Highlight");

// Per-renderer overrides of material properties.
class MaterialPropertyBlock {
public:
    void SetFloat(std::int32_t id, float value) { _floats[id] = value; }
    void SetColor(std::int32_t id, Color value) { _colors[id] = value; }
    const float* GetFloat(std::int32_t id) const;
    const Color* GetColor(std::int32_t id) const;
    bool IsEmpty() const { return _floats.empty() && _colors.empty(); }
    void Clear() {
        _floats.clear();
        _colors.clear();
    }
    friend bool operator==(const MaterialPropertyBlock&, const MaterialPropertyBlock&) = default;

private:
    std::map<std::int32_t, float> _floats;
    std::map<std::int32_t, Color> _colors;
};

class Material {
public:
    void SetInt(std::int32_t id, int value) { _ints[id] = value; }
    void SetFloat(std::int32_t id, float value) { _floats[id] = value; }
    void SetColor(std::int32_t id, Color value) { _colors[id] = value; }
    const Color* GetColor(std::int32_t id) const;
    const float* GetFloat(std::int32_t id) const;
    const int* GetInt(std::int32_t id) const;
    int RenderQueue = 2000;

private:
    std::map<std::int32_t, int> _ints;
    std::map<std::int32_t, float> _floats;
    std::map<std::int32_t, Color> _colors;
};

class Renderer : public scene::Component {
public:
    std::vector<Primitive> Primitives;
    // The renderer's own material instances (one by default).
    std::vector<Material> Materials{Material{}};
    // A world-space shift of the drawn picture only: the transform, and so colliders and
    // picks, stay where they are.
    glm::vec3 DrawOffset{0.0f};

    void SetPropertyBlock(const MaterialPropertyBlock& block) { _block = block; }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }
    // The colour a primitive is drawn with: block, then material, then the primitive's own,
    // with the block's highlight mixed over it.
    Color EffectiveColor(const Primitive& p) const;

    void ReadFields(scene::FieldReader& fields) override;

private:
    MaterialPropertyBlock _block;
};

class Camera : public scene::Component {
public:
    float FieldOfView = 60.0f;  // vertical, degrees, (0, 180)
    float NearClip = 0.3f;      // > 0
    float FarClip = 1000.0f;    // > NearClip
    Color Background{0.55f, 0.75f, 0.9f, 1.0f};

    input::PerspectiveView View() const;
    input::Ray ScreenPointToRay(glm::vec2 screenPoint, glm::ivec2 screenSize) const;
    glm::vec3 WorldToScreenPoint(glm::vec3 worldPoint, glm::ivec2 screenSize) const;

    // The first enabled camera of the scenes alive (the game has one).
    static Camera* Main();

    void ReadFields(scene::FieldReader& fields) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace lotmerge::render
