#pragma once
// The user interface's content: ui/assets.json (the fonts and sprites, platform/canvas/
// Assets.h) and every layout under ui/layouts/ (scene templates of canvas elements, checked
// against the assets: platform/canvas/LayoutCheck.h). Faults go into the report with their
// file, line and JSON pointer. A content folder without ui/ has no user interface; layouts
// without ui/assets.json are an error.

#include <memory>
#include <string>
#include <vector>

#include "content/loading/ContentSource.h"
#include "content/loading/Diagnostics.h"

namespace lotmerge::canvas {
class Assets;
}
namespace lotmerge::scene {
class Template;
}

namespace lotmerge::Content {

struct UiLayout {
    std::string File;  // relative to the content root: "ui/layouts/lobby.json"
    std::shared_ptr<const scene::Template> Layout;
};

struct UserInterface {
    std::shared_ptr<canvas::Assets> Assets;  // null without ui/assets.json
    std::vector<UiLayout> Layouts;           // in path order; only those that build
};

UserInterface LoadUserInterface(const ContentSource& source, Diagnostics& report);

}  // namespace lotmerge::Content
