/*
 * Turns JSON into a checked Template, or throws a TemplateError that names the template and the
 * place. Load reads a file and hands its text to FromText, which parses it and hands the result to
 * FromJson, where a Reader walks the tree: Object calls itself for children and uses Component,
 * Vec3 and Rotation for the values. Unknown keys of an object or component are refused rather than
 * skipped, so a misspelt key shows up as an error, while the content of a component's "fields" is
 * copied unread.
 */
#include "platform/scene/Template.h"

#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <fmt/core.h>

#include "platform/scene/EulerAngles.h"
#include "platform/scene/TemplateError.h"
#include "platform/storage/Files.h"

namespace lotmerge::scene {

namespace {

using nlohmann::json;

// Object depth counts from 0 at the root, so depth 64 passes and 65 fails. One child level costs
// two JSON levels, the array and the object, so depth 64 is 1 + 2 * 64 = 129 JSON levels, which
// leaves room under 256 for nested component fields.
constexpr int kMaxObjectDepth = 64;
constexpr int kMaxJsonDepth = 256;

std::string Describe(const std::string& name, const std::string& source) {
    if (source.empty()) return fmt::format("template '{}'", name);
    return fmt::format("template '{}' ({})", name, source);
}

class Reader {
public:
    Reader(std::string where) : _where(std::move(where)) {}

    // Declared noreturn because callers go on as if the check had passed, and Rotation ends in a
    // call to it without returning a value.
    [[noreturn]] void Fail(const std::string& place, const std::string& what) const {
        throw TemplateError(fmt::format("{}: {}: {}", _where, place, what));
    }

    // An empty parentPath marks the root. Until the name is read, errors are placed at the
    // parent's path, since the object has no path of its own yet.
    TemplateObject Object(const json& j, const std::string& parentPath, int depth) const {
        const std::string here = parentPath.empty() ? std::string("root object") : parentPath;
        if (depth > kMaxObjectDepth)
            Fail(here, fmt::format("objects nested deeper than {} levels", kMaxObjectDepth));
        if (!j.is_object()) Fail(here, "expected an object");

        TemplateObject out;
        // Read ahead of the loop because json iterates keys in sorted order: "active" and
        // "children" come before "name", yet their messages and the child paths need it.
        auto name = j.find("name");
        if (name == j.end() || !name->is_string() || name->get<std::string>().empty())
            Fail(here, "\"name\" must be a non-empty string");
        out.name = name->get<std::string>();
        // Paths join names with '/', as in "Car/Wheel", so a slash within a name would make them
        // ambiguous.
        if (out.name.find('/') != std::string::npos)
            Fail(here, fmt::format("name '{}' must not contain '/'", out.name));
        const std::string path = parentPath.empty() ? out.name : parentPath + "/" + out.name;
        const std::string place = fmt::format("object '{}'", path);

        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const json& v = it.value();
            if (key == "name") {
                continue;
            } else if (key == "active") {
                if (!v.is_boolean()) Fail(place, "\"active\" must be true or false");
                out.active = v.get<bool>();
            } else if (key == "layer") {
                // A float such as 3.0 is refused too. An unsigned value past the int64 range, such
                // as 18446744073709551615, converts to -1 and fails the lower bound.
                if (!v.is_number_integer() || v.get<std::int64_t>() < 0 ||
                    v.get<std::int64_t>() > 31)
                    Fail(place, "\"layer\" must be an integer from 0 to 31");
                out.layer = v.get<int>();
            } else if (key == "position") {
                out.position = Vec3(v, place, "position");
            } else if (key == "rotation") {
                out.rotation = Rotation(v, place);
            } else if (key == "scale") {
                out.scale = Vec3(v, place, "scale");
            } else if (key == "components") {
                if (!v.is_array()) Fail(place, "\"components\" must be an array");
                for (std::size_t i = 0; i < v.size(); ++i)
                    out.components.push_back(Component(v[i], place, i));
            } else if (key == "children") {
                if (!v.is_array()) Fail(place, "\"children\" must be an array");
                for (const json& child : v)
                    out.children.push_back(Object(child, path, depth + 1));
            } else {
                Fail(place, fmt::format("unknown key \"{}\"", key));
            }
        }
        return out;
    }

private:
    static bool IsNumber(const json& v) { return v.is_number(); }

    // The finite check follows the narrowing to float: 1e39 is a valid double but becomes infinity
    // as a float. Callers test with IsNumber first, since get throws json's own exception for
    // other types.
    float Number(const json& v, const std::string& place, const std::string& key) const {
        const double d = v.get<double>();
        const float f = static_cast<float>(d);
        if (!std::isfinite(f)) Fail(place, fmt::format("\"{}\" holds a number out of range", key));
        return f;
    }

    glm::vec3 Vec3(const json& v, const std::string& place, const std::string& key) const {
        if (!v.is_array() || v.size() != 3 || !IsNumber(v[0]) || !IsNumber(v[1]) || !IsNumber(v[2]))
            Fail(place, fmt::format("\"{}\" must be an array of 3 numbers", key));
        return {Number(v[0], place, key), Number(v[1], place, key), Number(v[2], place, key)};
    }

    glm::quat Rotation(const json& v, const std::string& place) const {
        if (v.is_array()) return FromEulerDegrees(Vec3(v, place, "rotation"));
        // Size 4 plus the four names rules out extra keys, and contains must come before the
        // lookups, because [] on a const json needs the key to exist.
        if (v.is_object() && v.size() == 4 && v.contains("x") && v.contains("y") &&
            v.contains("z") && v.contains("w") && IsNumber(v["x"]) && IsNumber(v["y"]) &&
            IsNumber(v["z"]) && IsNumber(v["w"])) {
            // The quat constructor takes w first. The result is scaled to unit length: x, y, z of
            // 0 with w of 2 has length 2 and becomes w of 1.
            glm::quat q(Number(v["w"], place, "rotation"), Number(v["x"], place, "rotation"),
                        Number(v["y"], place, "rotation"), Number(v["z"], place, "rotation"));
            const float len = glm::length(q);
            if (!(len > 1e-6f)) Fail(place, "\"rotation\" quaternion has zero length");
            return q / len;
        }
        Fail(place,
             "\"rotation\" must be 3 Euler angles in degrees or an object with x, y, z and w");
    }

    TemplateComponent Component(const json& v, const std::string& place, std::size_t index) const {
        const std::string here = fmt::format("{}, component #{}", place, index);
        if (!v.is_object()) Fail(here, "expected an object with \"type\" and \"fields\"");
        TemplateComponent out;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (it.key() == "type") {
                if (!it->is_string() || it->get<std::string>().empty())
                    Fail(here, "\"type\" must be a non-empty string");
                out.type = it->get<std::string>();
            } else if (it.key() == "fields") {
                if (!it->is_object()) Fail(here, "\"fields\" must be an object");
                out.fields = *it;
            } else {
                Fail(here, fmt::format("unknown key \"{}\"", it.key()));
            }
        }
        // An empty "type" was refused in the loop, so an empty value here means the key was
        // absent. Absent "fields" stay an empty object.
        if (out.type.empty()) Fail(here, "\"type\" is missing");
        return out;
    }

    std::string _where;
};

}  // namespace

Template::Template(std::string name, std::string source, TemplateObject root)
    : _name(std::move(name)), _source(std::move(source)), _root(std::move(root)) {}

std::string Template::Describe() const {
    // Qualified because the member Describe hides the free function.
    return scene::Describe(_name, _source);
}

std::shared_ptr<const Template> Template::FromJson(const nlohmann::json& root, std::string name,
                                                   std::string source) {
    // The reader gets its description before name and source are moved into the template below.
    Reader reader(scene::Describe(name, source));
    TemplateObject object = reader.Object(root, {}, 0);
    return std::make_shared<const Template>(std::move(name), std::move(source), std::move(object));
}

std::shared_ptr<const Template> Template::FromText(std::string_view text, std::string name,
                                                   std::string source) {
    nlohmann::json parsed;
    try {
        // Bounded nesting, so a hostile file cannot exhaust the stack.
        nlohmann::json::parser_callback_t limit = [](int depth, nlohmann::json::parse_event_t,
                                                     nlohmann::json&) {
            if (depth > kMaxJsonDepth)
                throw TemplateError(fmt::format("nested deeper than {} levels", kMaxJsonDepth));
            return true;
        };
        parsed = nlohmann::json::parse(text.begin(), text.end(), limit);
    } catch (const nlohmann::json::parse_error& e) {
        throw TemplateError(
            fmt::format("{}: not valid JSON: {}", scene::Describe(name, source), e.what()));
    } catch (const TemplateError& e) {
        throw TemplateError(fmt::format("{}: {}", scene::Describe(name, source), e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number past the range of a double, say.
        throw TemplateError(
            fmt::format("{}: not valid JSON: {}", scene::Describe(name, source), e.what()));
    }
    // Outside the try block, since errors from FromJson already carry the description and would
    // get it twice.
    return FromJson(parsed, std::move(name), std::move(source));
}

std::shared_ptr<const Template> Template::Load(const std::filesystem::path& file) {
    const std::string name = file.stem().string();
    // Templates are a few kilobytes; a folder or a FIFO at the name is refused, never waited on.
    constexpr std::size_t kMaxTemplateBytes = 64u << 20;
    std::vector<std::uint8_t> bytes;
    try {
        bytes = storage::ReadFile(file, kMaxTemplateBytes);
    } catch (const storage::FileReadError& e) {
        // The description already holds the path, so the short reason is used instead of the full
        // message.
        throw TemplateError(fmt::format("{}: cannot open the file: {}",
                                        scene::Describe(name, file.string()), e.Reason()));
    }
    return FromText(std::string(bytes.begin(), bytes.end()), name, file.string());
}

}  // namespace lotmerge::scene
