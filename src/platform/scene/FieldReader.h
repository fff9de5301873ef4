#pragma once
// Reads a component's authored fields from a template (see Component::ReadFields). Every
// problem is a TemplateError naming the template, the object, the component and the field.
//
//   void Rotator::ReadFields(scene::FieldReader& f) {
//       f.Read("rotation", _rotation);        // optional: left as it is when absent
//       f.Require("target", _target);         // Ref<Transform>, authored as "Body/Wheel"
//   }
//
// Built in: bool, integers (range-checked), float, double, std::string, glm::vec2/3/4,
// glm::quat (Euler degrees or {x, y, z, w}), std::vector of any of these, Ref<T> and lists of
// them, and enums through ReadEnum. Other layers add types by specialising FieldCodec<T>.
//
// References are bound after the whole instance is built, so a Ref field is still empty in
// ReadFields; its target is set before Awake. Do not resize a list of Refs after reading it.

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <fmt/core.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "platform/scene/Demangle.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::scene {

class FieldReader;

// Where one value is being read (a field, or an element of a list field).
class FieldContext {
public:
    FieldContext(FieldReader& reader, std::string label)
        : _reader(reader), _label(std::move(label)) {}
    [[noreturn]] void Fail(std::string_view what) const;
    FieldContext Element(std::size_t index) const {
        return FieldContext(_reader, fmt::format("{}[{}]", _label, index));
    }
    // Binds a reference once the instance is built: `bind` gets the object at `path` and
    // returns an empty string, or what is wrong.
    void DeferReference(std::string path, std::function<std::string(SceneObject&)> bind) const;
    const std::string& Label() const { return _label; }

private:
    FieldReader& _reader;
    std::string _label;
};

template <typename T, typename Enable = void>
struct FieldCodec;  // static void Decode(const nlohmann::json&, T& out, const FieldContext&)

class FieldReader {
public:
    struct PendingReference {
        std::string place;  // for messages: "... component #0 'Rotator', field 'target'"
        std::string path;
        std::function<std::string(SceneObject&)> bind;
    };

    // `place` says where the component sits ("template 'Car': object 'Car/Body', component
    // #1 'Rotator'"); references are appended to `references`.
    FieldReader(const nlohmann::json& fields, std::string place,
                std::vector<PendingReference>& references);

    // Reads an optional field; false (and `out` untouched) when absent or null.
    template <typename T>
    bool Read(std::string_view name, T& out) {
        const nlohmann::json* j = Take(name);
        if (!j) return false;
        FieldCodec<T>::Decode(*j, out, Context(name));
        return true;
    }
    // Reads a field that must be there.
    template <typename T>
    void Require(std::string_view name, T& out) {
        if (!Read(name, out)) Fail(name, "is required");
    }
    // An enum authored as one of `names` (or as its integer value).
    template <typename E>
    requires std::is_enum_v<E>
    bool ReadEnum(std::string_view name, E& out,
                  std::initializer_list<std::pair<std::string_view, E>> names) {
        const nlohmann::json* j = Take(name);
        if (!j) return false;
        if (j->is_string()) {
            const auto& text = j->get_ref<const std::string&>();
            for (const auto& [n, value] : names)
                if (n == text) {
                    out = value;
                    return true;
                }
        } else if (j->is_number_integer()) {
            const auto raw = j->get<std::int64_t>();
            for (const auto& [n, value] : names)
                if (static_cast<std::int64_t>(value) == raw) {
                    out = value;
                    return true;
                }
        }
        std::string allowed;
        for (const auto& [n, value] : names)
            allowed += (allowed.empty() ? "" : ", ") + std::string(n);
        Fail(name, fmt::format("must be one of {}", allowed));
    }
    // The raw JSON of a field (nullptr when absent), for layers that parse their own data.
    const nlohmann::json* Raw(std::string_view name) { return Take(name); }
    bool Has(std::string_view name) const;

    [[noreturn]] void Fail(std::string_view field, std::string_view what) const;
    const std::string& Place() const { return _place; }

    // Throws for the first field that nothing read (a typo in the template, usually).
    void CheckAllRead() const;

private:
    friend class FieldContext;
    const nlohmann::json* Take(std::string_view name);
    FieldContext Context(std::string_view name) { return FieldContext(*this, std::string(name)); }

    const nlohmann::json& _fields;
    std::string _place;
    std::vector<PendingReference>& _references;
    std::set<std::string, std::less<>> _read;
};

// ---- built-in codecs ----

template <>
struct FieldCodec<bool> {
    static void Decode(const nlohmann::json& j, bool& out, const FieldContext& at) {
        if (!j.is_boolean()) at.Fail("must be true or false");
        out = j.get<bool>();
    }
};

template <typename T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
    static void Decode(const nlohmann::json& j, T& out, const FieldContext& at) {
        if (!j.is_number_integer()) at.Fail("must be an integer");
        if (j.is_number_unsigned()) {
            const auto v = j.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                at.Fail("is out of range");
            out = static_cast<T>(v);
        } else {
            const auto v = j.get<std::int64_t>();
            if constexpr (std::is_unsigned_v<T>) {
                if (v < 0) at.Fail("must not be negative");
                if (static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max())
                    at.Fail("is out of range");
            } else {
                if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                    at.Fail("is out of range");
            }
            out = static_cast<T>(v);
        }
    }
};

template <typename T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
    static void Decode(const nlohmann::json& j, T& out, const FieldContext& at) {
        if (!j.is_number()) at.Fail("must be a number");
        const T v = static_cast<T>(j.get<double>());
        if (!std::isfinite(v)) at.Fail("is out of range");
        out = v;
    }
};

template <>
struct FieldCodec<std::string> {
    static void Decode(const nlohmann::json& j, std::string& out, const FieldContext& at) {
        if (!j.is_string()) at.Fail("must be a string");
        out = j.get<std::string>();
    }
};

template <int N>
struct VectorFieldCodec {
    template <typename V>
    static void Decode(const nlohmann::json& j, V& out, const FieldContext& at) {
        if (!j.is_array() || j.size() != N)
            at.Fail(fmt::format("must be an array of {} numbers", N));
        for (int i = 0; i < N; ++i) {
            const auto& e = j[static_cast<std::size_t>(i)];
            if (!e.is_number()) at.Fail(fmt::format("must be an array of {} numbers", N));
            const float v = static_cast<float>(e.get<double>());
            if (!std::isfinite(v)) at.Fail("holds a number out of range");
            out[i] = v;
        }
    }
};

template <>
struct FieldCodec<glm::vec2> : VectorFieldCodec<2> {};
template <>
struct FieldCodec<glm::vec3> : VectorFieldCodec<3> {};
template <>
struct FieldCodec<glm::vec4> : VectorFieldCodec<4> {};

template <>
struct FieldCodec<glm::quat> {
    static void Decode(const nlohmann::json& j, glm::quat& out, const FieldContext& at);
};

template <typename T>
struct FieldCodec<std::vector<T>> {
    static void Decode(const nlohmann::json& j, std::vector<T>& out, const FieldContext& at) {
        if (!j.is_array()) at.Fail("must be an array");
        out.clear();
        out.resize(j.size());  // in place: references bind to these elements later
        for (std::size_t i = 0; i < j.size(); ++i)
            FieldCodec<T>::Decode(j[i], out[i], at.Element(i));
    }
};

template <typename T>
struct FieldCodec<Ref<T>> {
    static void Decode(const nlohmann::json& j, Ref<T>& out, const FieldContext& at) {
        out.Reset();
        if (j.is_null()) return;
        if (!j.is_string() || j.get_ref<const std::string&>().empty())
            at.Fail("must be a path to an object of the template (\".\" for its root) or null");
        Ref<T>* target = &out;
        at.DeferReference(j.get<std::string>(), [target](SceneObject& object) -> std::string {
            if constexpr (std::is_same_v<T, SceneObject>) {
                *target = Ref<T>(object);
            } else if constexpr (std::is_same_v<T, Transform>) {
                *target = Ref<T>(object.GetTransform());
            } else {
                for (std::size_t i = 0; i < object.ComponentCount(); ++i) {
                    Component& c = object.ComponentAt(i);
                    if (T* t = dynamic_cast<T*>(&c)) {
                        *target = Ref<T>(t, c.LifeToken());
                        return {};
                    }
                }
                return fmt::format("object '{}' has no component of type {}", object.Path(),
                                   TypeNameOf<T>());
            }
            return {};
        });
    }
};

}  // namespace lotmerge::scene
