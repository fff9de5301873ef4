/*
 * Finds layout problems in two passes. The first walks the template tree and looks up sprite and
 * font names in the assets, collecting every miss. The second builds the template in a scratch
 * scene and adds at most one problem, because the first TemplateError ends the build. That error's
 * text is parsed back into an object path, a component index and a field, which are then resolved
 * against the tree into a JSON pointer. The parser therefore depends on the exact wording of those
 * messages: if it changes, pointers come out empty.
 */
#include "platform/canvas/LayoutCheck.h"

#include <optional>

#include <fmt/core.h>

#include "platform/scene/Scene.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::canvas {

namespace {

// `at` is the JSON pointer of this node, empty for the root, and grows with each level. The second
// component of the root's third child gives "/children/2/components/1/fields". A node's own
// components are reported before its children's.
void Walk(const scene::TemplateObject& node, const std::string& at, const Assets& assets,
          std::vector<LayoutProblem>& out) {
    for (std::size_t k = 0; k < node.components.size(); ++k) {
        const scene::TemplateComponent& c = node.components[k];
        const std::string fields = fmt::format("{}/components/{}/fields", at, k);
        // Null both for a field that is absent and for one that is not a string, so the get_ref
        // calls below cannot meet another JSON type.
        auto text = [&](const char* name) -> const nlohmann::json* {
            const auto it = c.fields.find(name);
            return it != c.fields.end() && it->is_string() ? &*it : nullptr;
        };
        if (c.type == "Image") {
            if (const auto* sprite = text("sprite")) {
                const auto& name = sprite->get_ref<const std::string&>();
                // An empty name means a solid image, so there is nothing to look up.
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

// Escapes a key for use as one JSON pointer segment: "a/b~c" becomes "a~1b~0c". Working character
// by character keeps the '~' it adds from being escaped again.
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

// The parts of a template error's place: "object 'PATH', component #N '...'[, field 'F']".
// Parsed by hand: std::regex trips a false maybe-uninitialized warning in GCC 12's sanitizer build.
struct ErrorPlace {
    std::string path;
    std::string component;
    std::optional<std::string> field;
    std::size_t end = 0;  // just past the place in the message
};

// Returns the text between two single quotes and moves `at` just past the closing one. On failure
// `at` stays where it was.
std::optional<std::string> Quoted(const std::string& text, std::size_t& at) {
    if (at >= text.size() || text[at] != '\'') return std::nullopt;
    const std::size_t close = text.find('\'', at + 1);
    if (close == std::string::npos) return std::nullopt;
    std::string out = text.substr(at + 1, close - at - 1);
    at = close + 1;
    return out;
}

// Moves `at` past `word` only on a full match. `at` must not exceed the text's size, or compare
// throws; at exactly the end it simply fails to match.
bool Skip(const std::string& text, std::size_t& at, std::string_view word) {
    if (text.compare(at, word.size(), word) != 0) return false;
    at += word.size();
    return true;
}

// Tries each "object '" in turn, since an earlier one may not be followed by the rest of the
// pattern. From "object 'A/B', component #1 'X', field 'f[2]': bad" it takes path "A/B", component
// "1" and field "f[2]", with `end` on the colon.
std::optional<ErrorPlace> ParsePlace(const std::string& message) {
    for (std::size_t start = message.find("object '"); start != std::string::npos;
         start = message.find("object '", start + 1)) {
        // Seven is the length of "object ", which leaves `at` on the opening quote that Quoted
        // expects.
        std::size_t at = start + 7;
        ErrorPlace place;
        auto path = Quoted(message, at);
        if (!path || !Skip(message, at, ", component #")) continue;
        const std::size_t digits = at;
        while (at < message.size() && message[at] >= '0' && message[at] <= '9')
            ++at;
        if (at == digits) continue;
        place.component = message.substr(digits, at - digits);
        if (!Skip(message, at, " ") || !Quoted(message, at)) continue;
        place.path = *path;
        // The field is optional: without it the place ends after the component's quoted name.
        if (Skip(message, at, ", field ")) place.field = Quoted(message, at);
        place.end = at;
        return place;
    }
    return std::nullopt;
}

}  // namespace

// Follows the path's names down from the root, turning each into a child index. A name that
// matches no child gives an empty pointer rather than a partial one.
std::string PointerOfTemplateError(const scene::Template& layout, const std::string& message) {
    const std::optional<ErrorPlace> place = ParsePlace(message);
    if (!place) return {};
    // The object path starts with the root's own name.
    const std::string& path = place->path;
    const scene::TemplateObject* node = &layout.Root();
    std::string pointer;
    std::size_t slash = path.find('/');
    // For a path with no slash, substr up to npos is the whole path, so an error on the root
    // itself also passes here.
    if (path.substr(0, slash) != node->name) return {};
    while (slash != std::string::npos) {
        const std::size_t next = path.find('/', slash + 1);
        const std::string name =
            path.substr(slash + 1, next == std::string::npos ? next : next - slash - 1);
        const scene::TemplateObject* found = nullptr;
        // Among siblings with the same name, the first is taken.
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
    pointer += "/components/" + place->component;
    if (place->field) {
        // "list[2]" is element 2 of the field "list".
        std::string field = *place->field;
        // Collects the indices in order, so "cells[1][3]" ends as "/fields/cells/1/3". Brackets
        // holding anything but digits add nothing.
        std::string suffix;
        const std::size_t bracket = field.find('[');
        for (std::size_t open = bracket; open != std::string::npos;
             open = field.find('[', open + 1)) {
            const std::size_t close = field.find(']', open);
            if (close == std::string::npos) break;
            const std::string index = field.substr(open + 1, close - open - 1);
            if (!index.empty() && index.find_first_not_of("0123456789") == std::string::npos)
                suffix += "/" + index;
        }
        // Cut only after the loop, which still reads the brackets from `field`.
        if (bracket != std::string::npos) field.resize(bracket);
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
    // Has to come before Instantiate, so that the new objects are inactive from the start.
    holder.SetActive(false);
    try {
        scratch.Instantiate(layout, &holder);
    } catch (const scene::TemplateError& e) {
        const std::string message = e.what();
        std::string pointer = PointerOfTemplateError(layout, message);
        // With the place as a pointer, the message needs only what is wrong there.
        const std::optional<ErrorPlace> place = ParsePlace(message);
        // The place is cut from the message only when the pointer can stand in for it; otherwise
        // the full text is kept so the location is not lost.
        if (!pointer.empty() && place && message.compare(place->end, 2, ": ") == 0)
            out.push_back({std::move(pointer), message.substr(place->end + 2)});
        else
            out.push_back({std::move(pointer), message});
    }
    return out;
}

}  // namespace lotmerge::canvas
