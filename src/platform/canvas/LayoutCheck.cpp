#include "platform/canvas/LayoutCheck.h"

#include <regex>

#include <fmt/core.h>

#include "platform/scene/Scene.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::canvas {

namespace {

void Walk(const scene::TemplateObject& node, const std::string& at, const Assets& assets,
          std::vector<LayoutProblem>& out) {
    for (std::size_t k = 0; k < node.components.size(); ++k) {
        const scene::TemplateComponent& c = node.components[k];
        const std::string fields = fmt::format("{}/components/{}/fields", at, k);
        auto text = [&](const char* name) -> const nlohmann::json* {
            const auto it = c.fields.find(name);
            return it != c.fields.end() && it->is_string() ? &*it : nullptr;
        };
        if (c.type == "Image") {
            if (const auto* sprite = text("sprite")) {
                const auto& name = sprite->get_ref<const std::string&>();
                if (!name.empty() && !assets.FindSprite(name))
                    out.push_back({fields + "/sprite",
                                   fmt::format("no sprite \"{}\" in the canvas assets", name)});
            }
        } else if (c.type == "Text") {
            const auto* font = text("font");
            if (!font)
                out.push_back({fields, "a text needs a \"font\""});
            else if (!assets.FindFont(font->get_ref<const std::string&>()))
                out.push_back({fields + "/font", fmt::format("no font \"{}\" in the canvas assets",
                                                             font->get_ref<const std::string&>())});
        }
    }
    for (std::size_t i = 0; i < node.children.size(); ++i)
        Walk(node.children[i], fmt::format("{}/children/{}", at, i), assets, out);
}

std::string EscapePointer(const std::string& key) {
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

}  // namespace

std::string PointerOfTemplateError(const scene::Template& layout, const std::string& message) {
    static const std::regex place(
        R"(object '([^']*)', component #(\d+) '[^']*'(, field '([^']*)')?)");
    std::smatch m;
    if (!std::regex_search(message, m, place)) return {};
    // The object path starts with the root's own name.
    std::string path = m[1].str();
    const scene::TemplateObject* node = &layout.Root();
    std::string pointer;
    std::size_t slash = path.find('/');
    if (path.substr(0, slash) != node->name) return {};
    while (slash != std::string::npos) {
        const std::size_t next = path.find('/', slash + 1);
        const std::string name =
            path.substr(slash + 1, next == std::string::npos ? next : next - slash - 1);
        const scene::TemplateObject* found = nullptr;
        for (std::size_t i = 0; i < node->children.size(); ++i)
            if (node->children[i].name == name) {
                found = &node->children[i];
                pointer += fmt::format("/children/{}", i);
                break;
            }
        if (!found) return {};
        node = found;
        slash = next;
    }
    pointer += "/components/" + m[2].str();
    if (m[4].matched) {
        // "list[2]" is element 2 of the field "list".
        std::string field = m[4].str();
        std::string suffix;
        static const std::regex element(R"(\[(\d+)\])");
        const std::size_t bracket = field.find('[');
        if (bracket != std::string::npos) {
            for (std::sregex_iterator
                     it(field.begin() + static_cast<std::ptrdiff_t>(bracket), field.end(), element),
                 end;
                 it != end; ++it)
                suffix += "/" + (*it)[1].str();
            field.resize(bracket);
        }
        pointer += "/fields/" + EscapePointer(field) + suffix;
    }
    return pointer;
}

std::vector<LayoutProblem> CheckLayout(const scene::Template& layout, const Assets& assets,
                                       const scene::ComponentRegistry& registry) {
    std::vector<LayoutProblem> out;
    Walk(layout.Root(), "", assets, out);
    scene::Scene scratch(registry);
    scene::SceneObject& holder = scratch.CreateObject("LayoutCheck");
    holder.SetActive(false);
    try {
        scratch.Instantiate(layout, &holder);
    } catch (const scene::TemplateError& e) {
        const std::string message = e.what();
        std::string pointer = PointerOfTemplateError(layout, message);
        // With the place as a pointer, the message needs only what is wrong there.
        static const std::regex place(
            R"(object '[^']*', component #\d+ '[^']*'(, field '[^']*')?: )");
        std::smatch m;
        if (!pointer.empty() && std::regex_search(message, m, place))
            out.push_back({std::move(pointer), m.suffix().str()});
        else
            out.push_back({std::move(pointer), message});
    }
    return out;
}

}  // namespace lotmerge::canvas
