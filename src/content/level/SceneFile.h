#pragma once
// The game's main scene as a content file: a template (the scene layer's format) whose root
// object holds the poolers, the pre-warmer, the level spawner and the other scene objects of
// the running game. Unlike other templates it may carry // and /* */ comments.

#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Template.h"

namespace lotmerge::Levels {

// Where the main scene lives inside the content folder.
inline constexpr std::string_view MainScenePath = "scenes/Main.json";

// Reads a scene file's text; throws scene::TemplateError naming `source` and the place (line
// and column for syntax errors) when it is not a sound template.
std::shared_ptr<const scene::Template> ParseSceneFile(std::string_view text, std::string name,
                                                      std::string source);

}  // namespace lotmerge::Levels
