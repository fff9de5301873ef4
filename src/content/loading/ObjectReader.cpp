/*
 * Reads the fields of one JSON object into typed values and reports what does not fit at the
 * field's own place. The readers that take a key fetch their value through Field, which notes the
 * key as known; Finish then warns about the keys that were not asked for. An absent or null field
 * leaves the output as it was, so the caller sets defaults beforehand, and a value of the wrong
 * form does not change it either. Templates and sound events are loaded at once through the
 * LoadContext, while references by id are queued there until ResolveAll.
 */
#include "content/loading/ObjectReader.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "frame/FixedText128.h"
#include "platform/scene/EulerAngles.h"

namespace lotmerge::Content {

namespace {

constexpr std::size_t kMaxShownValue = 40;

// Goes by how the parser stored the number: 3 is an integer, 3.0 is not.
bool IsIntegral(const Json& v) {
    return v.is_number_integer() || v.is_number_unsigned();
}

// Paths inside the content folder: relative, '/'-separated, no "." or ".." steps.
bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find(':') != std::string_view::npos)
        return false;
    std::size_t start = 0;
    // `<=` gives a trailing slash its turn: for "a/" the second step starts at 2, the size, and is
    // empty, so the path is refused, as is "a//b".
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view step = path.substr(start, end - start);
        if (step.empty() || step == "." || step == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

ObjectReader::ObjectReader(LoadContext& context, const Json& object, Origin where)
    : _context(context), _object(object), _where(std::move(where)) {}

std::string ObjectReader::Got(const Json& value) {
    std::string text = value.dump();
    // At most 40 bytes of the value are shown: 37 of its own and three dots.
    if (text.size() > kMaxShownValue) text = text.substr(0, kMaxShownValue - 3) + "...";
    return ", got " + text;
}

const Json* ObjectReader::Field(std::string_view key) {
    // Noted even when the field is absent, as Finish offers the known names as corrections: "colr"
    // can then be answered with "color".
    if (std::find(_known.begin(), _known.end(), key) == _known.end()) _known.emplace_back(key);
    const auto it = _object.find(std::string(key));
    if (it == _object.end() || it->is_null()) return nullptr;
    return &*it;
}

bool ObjectReader::Has(std::string_view key) {
    return Field(key) != nullptr;
}

const Json* ObjectReader::ListField(std::string_view key) {
    const Json* value = Field(key);
    if (value == nullptr) return nullptr;
    if (!value->is_array()) {
        Error(key, "expected a list" + Got(*value));
        return nullptr;
    }
    return value;
}

bool ObjectReader::Id(std::string& id) {
    const Json* value = Field("id");
    if (value == nullptr) {
        _context.Error(_where, "missing \"id\"");
        return false;
    }
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        Error("id", "expected a non-empty text id" + Got(*value));
        return false;
    }
    const auto& text = value->get_ref<const std::string&>();
    // Counted in bytes, not characters, so a non-ASCII letter takes more than one.
    if (text.size() > Text::FixedText128::kCapacity) {
        Error("id", fmt::format("the id is {} bytes long; ids hold at most {}", text.size(),
                                Text::FixedText128::kCapacity));
        return false;
    }
    id = text;
    return true;
}

// The bound is checked on the rounded float, the value that is stored: 1e-60 is above 0 as a
// double but rounds to 0 and fails Positive. `out` is written only when the checks have passed.
bool ObjectReader::ReadFloat(const Json& value, const Origin& at, float& out, Bound bound) {
    if (!value.is_number()) {
        _context.Error(at, "expected a number" + Got(value));
        return false;
    }
    const double d = value.get<double>();
    const float f = static_cast<float>(d);
    // 1e39 is finite as a double but beyond the range of a float, so both are tested.
    if (!std::isfinite(d) || !std::isfinite(f)) {
        _context.Error(at, "the number is too large" + Got(value));
        return false;
    }
    if (bound == Bound::NonNegative && f < 0.0f) {
        _context.Error(at, "must be 0 or more" + Got(value));
        return false;
    }
    if (bound == Bound::Positive && !(f > 0.0f)) {
        _context.Error(at, "must be above 0" + Got(value));
        return false;
    }
    out = f;
    return true;
}

// True for an absent field too: false means that a value was there and was refused.
bool ObjectReader::Float(std::string_view key, float& out, Bound bound) {
    const Json* value = Field(key);
    return value == nullptr || ReadFloat(*value, At(key), out, bound);
}

// `min` and `max` must lie within 32 bits, since the checked value is narrowed by a plain cast.
bool ObjectReader::Int(std::string_view key, std::int32_t& out, std::int64_t min,
                       std::int64_t max) {
    const Json* value = Field(key);
    if (value == nullptr) return true;
    if (!IsIntegral(*value)) {
        Error(key, "expected an integer" + Got(*value));
        return false;
    }
    // Numbers above the signed 64-bit range are stored unsigned and would turn negative in the
    // signed read: 18446744073709551615 would become -1 and could pass a negative `min`. They are
    // therefore compared as unsigned first.
    const bool tooLarge = value->is_number_unsigned() &&
                          value->get<std::uint64_t>() > static_cast<std::uint64_t>(max);
    const std::int64_t v = tooLarge ? max : value->get<std::int64_t>();
    if (tooLarge || v < min || v > max) {
        if (max == std::numeric_limits<std::int32_t>::max()) {
            Error(key, fmt::format("must be at least {}", min) + Got(*value));
        } else {
            Error(key, fmt::format("must be between {} and {}", min, max) + Got(*value));
        }
        return false;
    }
    out = static_cast<std::int32_t>(v);
    return true;
}

void ObjectReader::Int64(std::string_view key, std::int64_t& out) {
    const Json* value = Field(key);
    if (value == nullptr) return;
    if (!IsIntegral(*value) ||
        (value->is_number_unsigned() &&
         value->get<std::uint64_t>() >
             static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))) {
        Error(key, "expected a 64-bit integer" + Got(*value));
        return;
    }
    out = value->get<std::int64_t>();
}

void ObjectReader::Bool(std::string_view key, bool& out) {
    const Json* value = Field(key);
    if (value == nullptr) return;
    if (!value->is_boolean()) {
        Error(key, "expected true or false" + Got(*value));
        return;
    }
    out = value->get<bool>();
}

void ObjectReader::String(std::string_view key, std::string& out) {
    const Json* value = Field(key);
    if (value == nullptr) return;
    if (!value->is_string()) {
        Error(key, "expected a text" + Got(*value));
        return;
    }
    out = value->get<std::string>();
}

void ObjectReader::Range2(std::string_view key, glm::vec2& out, Bound bound) {
    const Json* value = Field(key);
    if (value == nullptr) return;
    if (!value->is_array() || value->size() != 2) {
        Error(key, "expected [minimum, maximum]" + Got(*value));
        return;
    }
    // Filled aside and copied at the end, so a bad second number does not leave half a range in
    // `out`.
    glm::vec2 v;
    if (!ReadFloat((*value)[0], At(key).Child(0), v.x, bound) ||
        !ReadFloat((*value)[1], At(key).Child(1), v.y, bound))
        return;
    // Equal ends are allowed: [2, 2] is accepted, [5, 2] is refused.
    if (v.x > v.y) {
        Error(key, fmt::format("the minimum {} is above the maximum {}", v.x, v.y));
        return;
    }
    out = v;
}

void ObjectReader::Vec3(std::string_view key, glm::vec3& out) {
    const Json* value = Field(key);
    if (value == nullptr) return;
    if (!value->is_array() || value->size() != 3) {
        Error(key, "expected [x, y, z]" + Got(*value));
        return;
    }
    glm::vec3 v;
    for (int i = 0; i < 3; ++i) {
        if (!ReadFloat((*value)[static_cast<std::size_t>(i)],
                       At(key).Child(static_cast<std::size_t>(i)), v[i], Bound::Any))
            return;
    }
    out = v;
}

void ObjectReader::Rotation(std::string_view key, glm::quat& out) {
    const Json* value = Field(key);
    if (value == nullptr) return;
    // The same forms as scene templates: Euler degrees or an {x, y, z, w} object; and the
    // quaternion as [x, y, z, w].
    float c[4] = {0, 0, 0, 0};
    const bool euler = value->is_array() && value->size() == 3;
    if (euler || (value->is_array() && value->size() == 4)) {
        for (std::size_t i = 0; i < value->size(); ++i) {
            if (!ReadFloat((*value)[i], At(key).Child(i), c[i], Bound::Any)) return;
        }
    } else if (value->is_object() && value->size() == 4) {
        // With exactly four members, finding these four names also rules out any other key.
        const char* names[] = {"x", "y", "z", "w"};
        for (std::size_t i = 0; i < 4; ++i) {
            const auto it = value->find(names[i]);
            if (it == value->end()) {
                Error(key, "expected {\"x\", \"y\", \"z\", \"w\"}" + Got(*value));
                return;
            }
            if (!ReadFloat(*it, At(key).Child(names[i]), c[i], Bound::Any)) return;
        }
    } else {
        Error(key,
              "expected [x, y, z] (degrees), or a quaternion as [x, y, z, w] or {\"x\", \"y\", "
              "\"z\", \"w\"}" +
                  Got(*value));
        return;
    }
    if (euler) {
        out = scene::FromEulerDegrees(glm::vec3(c[0], c[1], c[2]));
        return;
    }
    const glm::quat q(c[3], c[0], c[1], c[2]);  // glm takes w first
    const float length = glm::length(q);
    // The negated comparison makes NaN fail too. Very large components can make the length
    // infinite, which the second test catches.
    if (!(length > 1e-6f) || !std::isfinite(length)) {
        Error(key, "a rotation quaternion must not be zero" + Got(*value));
        return;
    }
    // Only the direction counts: [0, 0, 0, 2] has length 2 and becomes x, y, z 0 and w 1, which is
    // no rotation.
    out = q / length;
}

// Takes either the finished mask or a list of layers: [0, 2] sets bits 0 and 2, the same as the
// number 5. An empty list gives 0, and a layer named twice changes nothing.
void ObjectReader::LayerBits(std::string_view key, std::uint32_t& out) {
    const Json* value = Field(key);
    if (value == nullptr) return;
    if (IsIntegral(*value)) {
        if (value->is_number_integer() && value->get<std::int64_t>() < 0) {
            Error(key, "a mask must be 0 or more" + Got(*value));
            return;
        }
        if (value->get<std::uint64_t>() > 0xFFFFFFFFull) {
            Error(key, "a mask holds 32 layers; the number is too large" + Got(*value));
            return;
        }
        out = static_cast<std::uint32_t>(value->get<std::uint64_t>());
        return;
    }
    if (!value->is_array()) {
        Error(key, "expected a mask number or a list of layer numbers 0 to 31" + Got(*value));
        return;
    }
    std::uint32_t mask = 0;
    for (std::size_t i = 0; i < value->size(); ++i) {
        const Json& layer = (*value)[i];
        if (!IsIntegral(layer) || layer.get<std::int64_t>() < 0 || layer.get<std::int64_t>() > 31) {
            _context.Error(At(key).Child(i), "expected a layer number 0 to 31" + Got(layer));
            return;
        }
        // The range check above keeps the shift below 32; from there on it would be undefined.
        mask |= 1u << layer.get<std::uint32_t>();
    }
    out = mask;
}

// Returns true only when a path was stored, so for an absent field the callers stop without a
// message.
bool ObjectReader::AssetPath(std::string_view key, std::string& out) {
    const Json* value = Field(key);
    if (value == nullptr) return false;
    if (!value->is_string()) {
        Error(key, "expected a path" + Got(*value));
        return false;
    }
    const auto& path = value->get_ref<const std::string&>();
    if (!IsSafeRelativePath(path)) {
        Error(key, "expected a relative path with '/' between folders and no \".\" or \"..\"" +
                       Got(*value));
        return false;
    }
    out = path;
    return true;
}

// The path leaves out folder and extension: "cars/taxi" means "templates/cars/taxi.json". A
// missing file is reported at this field, while one that cannot be read or built is reported by
// LoadTemplate at the file itself; in that case `Path` is set and `Asset` is null.
void ObjectReader::Template(std::string_view key, TemplateRef& out) {
    std::string path;
    if (!AssetPath(key, path)) return;
    const std::string file = "templates/" + path + ".json";
    if (!_context.Source().Exists(file)) {
        Error(key, fmt::format("no template \"{}\" ({} does not exist)", path,
                               _context.Source().DisplayPath(file)));
        return;
    }
    out.Asset = _context.LoadTemplate(file);
    out.Path = std::move(path);
}

void ObjectReader::AudioEvent(std::string_view key, AudioEventRef& out) {
    std::string path;
    if (!AssetPath(key, path)) return;
    const std::string file = "audio/" + path + ".json";
    if (!_context.Source().Exists(file)) {
        Error(key, fmt::format("no sound event \"{}\" ({} does not exist)", path,
                               _context.Source().DisplayPath(file)));
        return;
    }
    out.Asset = _context.LoadAudioEvent(file);
    out.Path = std::move(path);
}

bool ObjectReader::IsContentPath(std::string_view path) {
    return IsSafeRelativePath(path);
}

// Unlike Template, takes the path as given, with its extension and from the content root. A failed
// read also covers a missing file, so there is no separate existence test.
void ObjectReader::Data(std::string_view key, DataAsset& out) {
    std::string path;
    if (!AssetPath(key, path)) return;
    const std::optional<std::string> bytes = _context.Source().Read(path);
    if (!bytes) {
        Error(key, fmt::format("cannot read {}{}", _context.Source().DisplayPath(path),
                               _context.Source().ReadProblemNote(path)));
        return;
    }
    out.Path = std::move(path);
    out.Bytes.assign(bytes->begin(), bytes->end());
}

// Only the form is checked here. The record may be defined later, even in another file, so the id
// is queued, and whatever `assign` writes to must still exist when ResolveAll calls it. Null or
// absent means no reference.
void ObjectReader::RefAt(const Json* value, Origin at, KindMask kinds, LoadContext::Assign assign) {
    if (value == nullptr || value->is_null()) return;
    if (!value->is_string() || value->get_ref<const std::string&>().empty()) {
        _context.Error(at, fmt::format("expected the id of {}", KindsText(kinds)) + Got(*value));
        return;
    }
    _context.Refer(value->get<std::string>(), kinds, std::move(at), std::move(assign));
}

// Must come after the last field has been asked for, or a key still to be read is reported as
// unknown. Only this object's own keys are checked, not those of nested objects.
void ObjectReader::Finish() {
    for (const auto& [key, value] : _object.items()) {
        if (std::find(_known.begin(), _known.end(), key) != _known.end()) continue;
        const std::string hint = ClosestMatch(key, _known);
        _context.Warning(
            At(key),
            fmt::format("unknown field \"{}\"{}", key,
                        hint.empty() ? "" : fmt::format(" (did you mean \"{}\"?)", hint)),
            true);
    }
}

}  // namespace lotmerge::Content
