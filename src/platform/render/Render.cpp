/*
 * Settles the colours of drawn primitives, decodes render data from JSON, and keeps the list of
 * enabled cameras. A colour comes from the property block, then the first material, then the
 * primitive itself, and a highlight from the block is blended over it. The FieldCodec
 * specialisations stand ahead of the ReadFields methods because a specialisation must be declared
 * before its first use.
 */
#include "platform/render/Render.h"

#include <algorithm>

#include "platform/ecs/TypeName.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::render {

std::int32_t ShaderPropertyId(std::string_view name) {
    // The mask clears the sign bit, so an id is never negative.
    return static_cast<std::int32_t>(ecs::StableHash(name) & 0x7FFFFFFF);
}

namespace {
// Null tells an unset property apart from one set to zero. The pointer leads into the map and is
// good only while that entry exists.
template <typename Map>
auto Find(const Map& m, std::int32_t id) -> const typename Map::mapped_type* {
    auto it = m.find(id);
    return it == m.end() ? nullptr : &it->second;
}

std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

Color ReadColor(const nlohmann::json& j, const scene::FieldContext& at) {
    if (!j.is_array() || (j.size() != 3 && j.size() != 4))
        at.Fail("must be a colour [r, g, b] or [r, g, b, a] with parts 0..1");
    // Alpha starts at 1, so a colour given with three parts is opaque.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (!j[i].is_number()) at.Fail("must be a colour of numbers");
        c[i] = std::clamp(j[i].get<float>(), 0.0f, 1.0f);
    }
    return {c[0], c[1], c[2], c[3]};
}
}  // namespace

const float* MaterialPropertyBlock::GetFloat(std::int32_t id) const {
    return Find(_floats, id);
}
const Color* MaterialPropertyBlock::GetColor(std::int32_t id) const {
    return Find(_colors, id);
}
const Color* Material::GetColor(std::int32_t id) const {
    return Find(_colors, id);
}
const float* Material::GetFloat(std::int32_t id) const {
    return Find(_floats, id);
}
const int* Material::GetInt(std::int32_t id) const {
    return Find(_ints, id);
}

namespace {

// The first source that has the colour wins outright, with no mixing. Only the first material is
// consulted, whatever the others hold.
Color BaseColor(const MaterialPropertyBlock& block, const std::vector<Material>& materials,
                const Primitive& p) {
    if (const Color* c = block.GetColor(kColorProperty)) return *c;
    if (!materials.empty())
        if (const Color* c = materials.front().GetColor(kColorProperty)) return *c;
    return p.color;
}

}  // namespace

Color Renderer::EffectiveColor(const Primitive& p) const {
    Color c = BaseColor(_block, Materials, p);
    if (_block.IsEmpty()) return c;
    const Color* h = _block.GetColor(kHighlightProperty);
    if (!h || h->a <= 0.0f) return c;
    // The highlight's alpha is the blend weight, capped at 1 so the result cannot overshoot the
    // highlight colour. A red of 0.2 under a highlight red of 1.0 with alpha 0.5 becomes 0.6; the
    // base alpha stays as it is.
    const float t = h->a > 1.0f ? 1.0f : h->a;
    c.r += (h->r - c.r) * t;
    c.g += (h->g - c.g) * t;
    c.b += (h->b - c.b) * t;
    return c;
}

}  // namespace lotmerge::render

namespace lotmerge::scene {
template <>
struct FieldCodec<render::Color> {
    static void Decode(const nlohmann::json& j, render::Color& out, const FieldContext& at) {
        out = render::ReadColor(j, at);
    }
};
template <>
struct FieldCodec<render::Primitive> {
    static void Decode(const nlohmann::json& j, render::Primitive& out, const FieldContext& at) {
        if (!j.is_object()) at.Fail("must be an object with a \"shape\"");
        // A missing "shape" reads as an empty string, matches no name and ends in the same failure
        // as an unknown one.
        const std::string shape = j.value("shape", std::string());
        if (shape == "box")
            out.shape = render::Shape::Box;
        else if (shape == "cylinder")
            out.shape = render::Shape::Cylinder;
        else if (shape == "sphere")
            out.shape = render::Shape::Sphere;
        else if (shape == "quad")
            out.shape = render::Shape::Quad;
        else
            at.Fail("\"shape\" must be one of box, cylinder, sphere, quad");
        // Keys that are absent leave the values already in out. An unknown key fails, so a
        // misspelt field is reported instead of being ignored.
        for (const auto& [key, value] : j.items()) {
            if (key == "shape") continue;
            if (key == "size")
                FieldCodec<glm::vec3>::Decode(value, out.size, at);
            else if (key == "offset")
                FieldCodec<glm::vec3>::Decode(value, out.offset, at);
            else if (key == "rotation")
                FieldCodec<glm::quat>::Decode(value, out.rotation, at);
            else if (key == "color")
                out.color = render::ReadColor(value, at);
            else
                at.Fail(
                    "has \"" + key +
                    "\", which is not a primitive field (shape, size, offset, rotation, color)");
        }
    }
};
}  // namespace lotmerge::scene

namespace lotmerge::render {

void Renderer::ReadFields(scene::FieldReader& fields) {
    fields.Read("primitives", Primitives);
    Color color;
    // The colour goes on the first material, so it overrides the primitives' own colours, while a
    // property block can still override it. Materials must already hold an entry here.
    if (fields.Read("color", color)) Materials.front().SetColor(kColorProperty, color);
}

// Built afresh from the current transform on each call, so both conversions below follow a moved
// camera at once.
input::PerspectiveView Camera::View() const {
    input::PerspectiveView v;
    v.position = GetTransform().Position();
    v.rotation = GetTransform().Rotation();
    v.verticalFovDegrees = FieldOfView;
    v.nearPlane = NearClip;
    return v;
}

input::Ray Camera::ScreenPointToRay(glm::vec2 screenPoint, glm::ivec2 screenSize) const {
    return input::ScreenPointToRay(View(), screenPoint, screenSize);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 worldPoint, glm::ivec2 screenSize) const {
    return input::WorldToScreenPoint(View(), worldPoint, screenSize);
}

// The camera that has been enabled longest. Disabling and re-enabling it puts it at the back of
// the list, behind any others.
Camera* Camera::Main() {
    return Cameras().empty() ? nullptr : Cameras().front();
}

void Camera::OnEnable() {
    Cameras().push_back(this);
}

void Camera::OnDisable() {
    // Keeps the order of the rest, so the next longest enabled camera becomes the main one.
    std::erase(Cameras(), this);
}

void Camera::ReadFields(scene::FieldReader& fields) {
    fields.Read("fieldOfView", FieldOfView);
    fields.Read("nearClip", NearClip);
    fields.Read("farClip", FarClip);
    fields.Read("background", Background);
    // Written as negated comparisons so that NaN fails as well. The checks use the members' final
    // values, so authoring only one clip plane still tests it against the other's current value.
    if (!(FieldOfView > 0.0f && FieldOfView < 180.0f))
        fields.Fail("fieldOfView", "must lie between 0 and 180 degrees");
    if (!(NearClip > 0.0f) || !(FarClip > NearClip))
        fields.Fail("nearClip", "must be above 0 and below farClip");
}

}  // namespace lotmerge::render
