/*
 * Hands out a component's authored fields, remembers which names were asked for, and turns
 * problems into a TemplateError that starts with the place. Decoders report through FieldContext,
 * which passes its label back to the reader. References are queued in a list the caller owns and
 * bound later. CheckAllRead belongs after the component has read its fields, because it compares
 * the JSON with the names taken so far.
 */
#include "platform/scene/FieldReader.h"

#include "platform/scene/EulerAngles.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::scene {

void FieldContext::Fail(std::string_view what) const {
    _reader.Fail(_label, what);
}

void FieldContext::DeferReference(std::string path,
                                  std::function<std::string(SceneObject&)> bind) const {
    _reader._references.push_back(
        {fmt::format("{}, field '{}'", _reader._place, _label), std::move(path), std::move(bind)});
}

FieldReader::FieldReader(const nlohmann::json& fields, std::string place,
                         std::vector<PendingReference>& references)
    : _fields(fields), _place(std::move(place)), _references(references) {}

const nlohmann::json* FieldReader::Take(std::string_view name) {
    if (!_fields.is_object()) return nullptr;
    auto it = _fields.find(name);
    if (it == _fields.end()) return nullptr;
    // Noted before the null test: a field authored as null counts as read for CheckAllRead, though
    // the caller sees it as absent.
    _read.emplace(name);
    if (it->is_null()) return nullptr;
    return &*it;
}

// Does not mark the field as read, so one that is only tested here still fails CheckAllRead.
bool FieldReader::Has(std::string_view name) const {
    if (!_fields.is_object()) return false;
    auto it = _fields.find(name);
    return it != _fields.end() && !it->is_null();
}

void FieldReader::Fail(std::string_view field, std::string_view what) const {
    throw TemplateError(fmt::format("{}, field '{}': {}", _place, field, what));
}

void FieldReader::CheckAllRead() const {
    if (!_fields.is_object()) return;
    for (auto it = _fields.begin(); it != _fields.end(); ++it)
        if (!_read.contains(it.key()))
            throw TemplateError(fmt::format("{}: unknown field '{}'", _place, it.key()));
}

void FieldCodec<glm::quat>::Decode(const nlohmann::json& j, glm::quat& out,
                                   const FieldContext& at) {
    if (j.is_array()) {
        glm::vec3 euler;
        VectorFieldCodec<3>::Decode(j, euler, at);
        out = FromEulerDegrees(euler);
        return;
    }
    if (j.is_object() && j.size() == 4) {
        float v[4];
        const char* keys[4] = {"w", "x", "y", "z"};
        for (int i = 0; i < 4; ++i) {
            auto it = j.find(keys[i]);
            if (it == j.end() || !it->is_number()) break;
            v[i] = static_cast<float>(it->get<double>());
            if (!std::isfinite(v[i])) at.Fail("holds a number out of range");
            if (i == 3) {
                glm::quat q(v[0], v[1], v[2], v[3]);
                const float len = glm::length(q);
                if (!(len > 1e-6f)) at.Fail("is a quaternion of zero length");
                // Authored values need not have unit length: w = 2 with x, y and z at 0 has length
                // 2 and is stored as w = 1.
                out = q / len;
                return;
            }
        }
    }
    at.Fail("must be 3 Euler angles in degrees or an object with x, y, z and w");
}

}  // namespace lotmerge::scene
