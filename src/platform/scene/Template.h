#pragma once
// A template: authored data from which a Scene builds a hierarchy of objects. In JSON the
// template is its root object; an object is
//
//   { "name": "Car",                  required, non-empty, without '/'
//     "active": true,                 optional, default true
//     "layer": 0,                     optional, 0..31
//     "position": [0, 0, 0],          optional, local to the parent
//     "rotation": [0, 90, 0],         optional: Euler degrees, or {"x":..,"y":..,"z":..,"w":..}
//     "scale": [1, 1, 1],             optional
//     "components": [ { "type": "Rotator", "fields": { "speed": 2, "target": "Body/Wheel" } } ],
//     "children": [ ...objects... ] }
//
// A component's "type" is a name in the ComponentRegistry; its "fields" are read by the
// component (Component::ReadFields). A field that refers to another object or component of the
// same instance is a path relative to the instance root ("." for the root, null for none).
// Renderer, collider and other layers add their data as component types of their own.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

namespace lotmerge::scene {

struct TemplateComponent {
    std::string type;
    nlohmann::json fields = nlohmann::json::object();
};

struct TemplateObject {
    std::string name;
    bool active = true;
    int layer = 0;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // w first
    glm::vec3 scale{1.0f};
    std::vector<TemplateComponent> components;
    std::vector<TemplateObject> children;
};

class Template {
public:
    Template(std::string name, std::string source, TemplateObject root);

    // Reads a template from parsed JSON. `name` is how messages and pools call it, `source`
    // the file it came from (may be empty). Throws TemplateError.
    static std::shared_ptr<const Template> FromJson(const nlohmann::json& root, std::string name,
                                                    std::string source = {});
    // The same from JSON text; syntax errors are reported with their line and column.
    static std::shared_ptr<const Template> FromText(std::string_view text, std::string name,
                                                    std::string source = {});
    // From a file; the template is named after the file without its extension.
    static std::shared_ptr<const Template> Load(const std::filesystem::path& file);

    const std::string& Name() const { return _name; }
    const std::string& Source() const { return _source; }
    const TemplateObject& Root() const { return _root; }
    // "template 'Car' (content/templates/Car.json)" for messages.
    std::string Describe() const;

private:
    std::string _name;
    std::string _source;
    TemplateObject _root;
};

}  // namespace lotmerge::scene
