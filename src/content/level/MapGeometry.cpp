/*
 * Turns a map into the input of the navigation bake. BuildMapGeometry instantiates each element's
 * template in a scratch scene, poses it, and writes the world corners and bounds of its shapes as
 * named JSON quads and obstacles. Templates come from ReadContentTemplate, and failures are
 * gathered as problems tied to an element index, so one bad element does not stop the rest.
 * ReadMapGeometry then passes the finished JSON through the baker's own reader.
 */
#include "content/level/MapGeometry.h"

#include <fmt/format.h>

#include <exception>
#include <map>

#include "content/level/MapElement.h"
#include "content/level/NavShapes.h"
#include "content/records/MapData.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::Levels {

namespace {

using Json = nlohmann::ordered_json;

Json Point(glm::vec3 p) {
    return Json::array({p.x, p.y, p.z});
}

// "Body/Wheel" below the instance root; "." for the root itself.
std::string PathBelow(const scene::SceneObject& root, const scene::SceneObject& object) {
    std::string path;
    // Walks up from the object and puts each parent's name in front: "Wheel" first, then
    // "Body/Wheel". The root's own name is left out, so the root itself gives an empty path.
    for (const scene::SceneObject* o = &object; o && o != &root; o = o->Parent())
        path = path.empty() ? o->Name() : o->Name() + "/" + path;
    return path.empty() ? "." : path;
}

}  // namespace

std::shared_ptr<const scene::Template> ReadContentTemplate(const Content::ContentSource& source,
                                                           const std::string& path,
                                                           std::string& error) {
    const std::string file = "templates/" + path + ".json";
    const std::optional<std::string> text = source.Read(file);
    if (!text) {
        error = fmt::format("no template \"{}\" ({} cannot be read{})", path,
                            source.DisplayPath(file), source.ReadProblemNote(file));
        return nullptr;
    }
    try {
        // Without a slash, rfind gives npos and adding 1 wraps it to 0, so the whole path becomes
        // the name; "cars/Taxi" gives "Taxi".
        std::string name = path.substr(path.rfind('/') + 1);
        return scene::Template::FromText(*text, std::move(name), source.DisplayPath(file));
    } catch (const scene::TemplateError& e) {
        error = e.what();
    }
    return nullptr;
}

MapGeometry BuildMapGeometry(const MapData& map, const Content::ContentSource& source,
                             const nlohmann::json& agents) {
    MapGeometry out;
    Json quads = Json::array();
    Json obstacles = Json::array();

    // Built inside an inactive holder: fields are read and references bound, nothing wakes.
    scene::Scene scratch;
    scene::SceneObject& holder = scratch.CreateObject("navigation bake");
    holder.SetActive(false);
    std::map<std::string, std::shared_ptr<const scene::Template>> templates;

    const std::vector<MapElementData>& elements = map.Elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const MapElementData& data = elements[i];
        // A failed read is cached as null too, so a broken template used by ten elements is read
        // once and its problem is listed only under the first of them.
        auto found = templates.find(data.Template.Path);
        if (found == templates.end()) {
            std::string error;
            auto tmpl = ReadContentTemplate(source, data.Template.Path, error);
            if (!tmpl) out.Problems.push_back({i, error});
            found = templates.emplace(data.Template.Path, std::move(tmpl)).first;
        }
        if (!found->second) continue;
        scene::SceneObject* root = nullptr;
        try {
            root = &scratch.Instantiate(*found->second, &holder);
        } catch (const scene::TemplateError& e) {
            out.Problems.push_back({i, fmt::format("cannot be built: {}", e.what())});
            continue;
        } catch (const std::exception& e) {
            out.Problems.push_back({i, fmt::format("cannot be built: {}", e.what())});
            continue;
        }
        // This problem does not skip the element: its shapes are still collected and counted
        // below.
        if (!root->GetComponent<MapElement>()) {
            out.Problems.push_back(
                {i, fmt::format("{} has no map element (MapElement or a kind of it) on its root "
                                "object, so the level cannot place it",
                                found->second->Describe())});
        }
        // The level spawner sets the world pose and the local scale; the holder sits at the
        // origin, so local is world here.
        scene::Transform& t = root->GetTransform();
        t.SetLocalPosition(data.Position);
        t.SetLocalRotation(data.Rotation);
        t.SetLocalScale(data.Scale);

        const std::string label = ElementLabel(data, i);
        // Corners and bounds come out in world space, so the shapes can only be read after the
        // pose is set.
        for (const NavWalkable* w : root->GetComponentsInChildren<NavWalkable>(true)) {
            Json corners = Json::array();
            for (const glm::vec3& c : w->WorldCorners())
                corners.push_back(Point(c));
            quads.push_back({{"name", label + " " + PathBelow(*root, w->Object())},
                             {"corners", std::move(corners)}});
        }
        for (const NavObstacle* o : root->GetComponentsInChildren<NavObstacle>(true)) {
            glm::vec3 min{0.0f}, max{0.0f};
            o->WorldBounds(min, max);
            obstacles.push_back({{"name", label + " " + PathBelow(*root, o->Object())},
                                 {"min", Point(min)},
                                 {"max", Point(max)}});
        }
        // The JSON already holds copies of the names and points, so the instance can go before the
        // next element is built.
        scratch.DestroyImmediate(*root);
    }

    // The counts are taken before the lists are moved into the result.
    out.WalkableCount = quads.size();
    out.ObstacleCount = obstacles.size();
    out.BakeInput = Json::object();
    out.BakeInput["version"] = 1;
    out.BakeInput["comment"] = fmt::format("walkable geometry of map '{}'", map.StringId());
    // An empty list, like null agents, leaves its key out instead of writing an empty value.
    if (!quads.empty()) out.BakeInput["quads"] = std::move(quads);
    if (!obstacles.empty()) out.BakeInput["obstacles"] = std::move(obstacles);
    if (!agents.is_null()) out.BakeInput["agents"] = agents;
    return out;
}

// Dumps the JSON to text first, so the reader parses it just as it would a file's content.
nav::BakeFileReadResult ReadMapGeometry(const MapGeometry& geometry, std::string_view source) {
    return nav::ReadBakeFile(geometry.BakeInput.dump(), source);
}

}  // namespace lotmerge::Levels
