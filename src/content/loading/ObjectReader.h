#pragma once
// Reads the fields of one JSON object into a record. Each accessor leaves its target untouched
// (the record's default) when the field is left out or null, and reports a value of the wrong
// type or out of range. Finish() warns about every field that no accessor asked for.

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "content/AssetRefs.h"
#include "content/loading/Json.h"
#include "content/loading/LoadContext.h"
#include "platform/audio/Clip.h"

namespace lotmerge::Content {

enum class Bound { Any, NonNegative, Positive };

class ObjectReader {
public:
    // object must be a JSON object.
    ObjectReader(LoadContext& context, const Json& object, Origin where);

    LoadContext& Context() { return _context; }
    const Origin& Where() const { return _where; }
    Origin At(std::string_view key) const { return _where.Child(key); }
    // Present and not null.
    bool Has(std::string_view key);

    // The record's text id: required, a non-empty string of at most 125 bytes.
    bool Id(std::string& id);

    // These return false when the field was given but unusable (and so was reported).
    bool Float(std::string_view key, float& out, Bound bound = Bound::Any);
    bool Int(std::string_view key, std::int32_t& out,
             std::int64_t min = std::numeric_limits<std::int32_t>::min(),
             std::int64_t max = std::numeric_limits<std::int32_t>::max());
    void Int64(std::string_view key, std::int64_t& out);
    void Bool(std::string_view key, bool& out);
    void String(std::string_view key, std::string& out);
    // [min, max] with min <= max.
    void Range2(std::string_view key, glm::vec2& out, Bound bound);
    void Vec3(std::string_view key, glm::vec3& out);
    // [x, y, z]: Euler degrees as scene templates read them (q = qy * qx * qz); or a
    // quaternion, [x, y, z, w] or {"x", "y", "z", "w"}, normalised here.
    void Rotation(std::string_view key, glm::quat& out);
    // A bit mask: a number (0 .. 2^32-1) or a list of layer numbers 0 .. 31.
    void LayerBits(std::string_view key, std::uint32_t& out);

    void Template(std::string_view key, TemplateRef& out);
    void AudioEvent(std::string_view key, AudioEventRef& out);
    // A template that is a particle effect: its root carries a ParticleObject.
    void Effect(std::string_view key, TemplateRef& out);
    // A list of WAV clips by path under audio/, each read now; unusable ones are reported.
    void Clips(std::string_view key, std::vector<std::shared_ptr<const audio::Clip>>& out);
    // Relative, '/'-separated, without "." or ".." steps.
    static bool IsContentPath(std::string_view path);
    // A file inside the content folder whose bytes are read now.
    void Data(std::string_view key, DataAsset& out);

    // A reference by id to a record of the given kinds (null = none).
    template <typename T>
    void Ref(std::string_view key, const T*& out, KindMask kinds) {
        RefAt(Field(key), At(key), kinds,
              [&out](ContentRecord* r) { out = dynamic_cast<const T*>(r); });
    }
    // A reference whose target is stored by the caller's own assignment.
    void RefWith(std::string_view key, KindMask kinds, LoadContext::Assign assign) {
        RefAt(Field(key), At(key), kinds, std::move(assign));
    }
    // A list of references; entries that do not resolve stay null.
    template <typename T>
    void RefList(std::string_view key, std::vector<const T*>& out, KindMask kinds) {
        const Json* list = ListField(key);
        if (list == nullptr) return;
        out.assign(list->size(), nullptr);
        for (std::size_t i = 0; i < list->size(); ++i) {
            const T** slot = &out[i];
            RefAt(&(*list)[i], At(key).Child(i), kinds,
                  [slot](ContentRecord* r) { *slot = dynamic_cast<const T*>(r); });
        }
    }
    // Calls each(item, origin) for every entry of a list field.
    template <typename F>
    void List(std::string_view key, F&& each) {
        const Json* list = ListField(key);
        if (list == nullptr) return;
        for (std::size_t i = 0; i < list->size(); ++i)
            each((*list)[i], At(key).Child(i));
    }
    // Calls each(reader) for every entry of a list of objects; other entries are reported.
    template <typename F>
    void ObjectList(std::string_view key, F&& each) {
        List(key, [&](const Json& item, const Origin& at) {
            if (!item.is_object()) {
                _context.Error(at, "expected an object" + Got(item));
                return;
            }
            ObjectReader reader(_context, item, at);
            each(reader);
            reader.Finish();
        });
    }
    // Calls each(reader) for an object field.
    template <typename F>
    void Object(std::string_view key, F&& each) {
        const Json* value = Field(key);
        if (value == nullptr) return;
        if (!value->is_object()) {
            _context.Error(At(key), "expected an object" + Got(*value));
            return;
        }
        ObjectReader reader(_context, *value, At(key));
        each(reader);
        reader.Finish();
    }

    void Error(std::string_view key, std::string message) {
        _context.Error(At(key), std::move(message));
    }
    void Warning(std::string_view key, std::string message) {
        _context.Warning(At(key), std::move(message));
    }

    // Warns about fields nobody asked for.
    void Finish();

    // ", got 3.5" style text for messages.
    static std::string Got(const Json& value);

private:
    // The field's value when present and not null; marks the key as known either way.
    const Json* Field(std::string_view key);
    const Json* ListField(std::string_view key);
    void RefAt(const Json* value, Origin at, KindMask kinds, LoadContext::Assign assign);
    bool ReadFloat(const Json& value, const Origin& at, float& out, Bound bound);
    bool AssetPath(std::string_view key, std::string& out);

    LoadContext& _context;
    const Json& _object;
    Origin _where;
    std::vector<std::string> _known;
};

}  // namespace lotmerge::Content
