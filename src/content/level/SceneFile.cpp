/*
 * Parses scene text into JSON, with comments allowed and nesting limited, then hands the tree to
 * the template reader. JSON failures are rethrown as a TemplateError that starts with the source
 * name.
 */
#include "content/level/SceneFile.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "content/loading/JsonPositions.h"
#include "platform/scene/TemplateError.h"

namespace lotmerge::Levels {

namespace {
constexpr int kMaxDepth = 256;
}  // namespace

std::shared_ptr<const scene::Template> ParseSceneFile(std::string_view text, std::string name,
                                                      std::string source) {
    nlohmann::json root;
    try {
        // Bounded nesting, so a hostile file cannot exhaust the stack.
        nlohmann::json::parser_callback_t limit = [](int depth, nlohmann::json::parse_event_t,
                                                     nlohmann::json&) {
            // Depth 256 passes and 257 throws. The exception leaves the parser and lands in the
            // TemplateError handler below, which adds the source.
            if (depth > kMaxDepth)
                throw scene::TemplateError(fmt::format("nested deeper than {} levels", kMaxDepth));
            return true;
        };
        // The first true makes syntax errors throw, the second makes the parser skip comments.
        root = nlohmann::json::parse(text.begin(), text.end(), limit, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte counts from 1; a 0 stays 0, so the unsigned value cannot wrap.
        const std::size_t offset = e.byte > 0 ? e.byte - 1 : 0;
        const Content::TextPosition at = Content::JsonPositions::PositionOfOffset(text, offset);
        // nlohmann's text after its "[json.exception...] parse error at ...: " prefix.
        const std::string what = e.what();
        // If either search finds nothing, colon is npos and the full message is used.
        const std::size_t colon = what.find(": ", what.find("parse error"));
        throw scene::TemplateError(
            fmt::format("{}:{}:{}: malformed JSON: {}", source, at.Line, at.Column,
                        colon == std::string::npos ? what : what.substr(colon + 2)));
    } catch (const scene::TemplateError& e) {
        throw scene::TemplateError(fmt::format("{}: {}", source, e.what()));
    } catch (const nlohmann::json::exception& e) {
        // A number past the range of a double, say.
        throw scene::TemplateError(fmt::format("{}: malformed JSON: {}", source, e.what()));
    }
    // source is moved only here, after the handlers that still need it.
    return scene::Template::FromJson(root, std::move(name), std::move(source));
}

}  // namespace lotmerge::Levels
