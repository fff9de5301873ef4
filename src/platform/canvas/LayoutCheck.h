#pragma once
// Checks a user-interface layout (a scene template of canvas elements and the screens that use
// them) against the canvas assets: every image's sprite and every text's font must exist, and
// the template must build (component types, fields, references to elements by path). Each
// problem carries a JSON pointer into the template's file ("/children/2/components/0/fields/
// sprite"), empty when the place is not known. The template is built under an inactive object
// of a scratch scene, so no component wakes.

#include <string>
#include <vector>

#include "platform/canvas/Assets.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Template.h"

namespace lotmerge::canvas {

struct LayoutProblem {
    std::string pointer;
    std::string message;
};

std::vector<LayoutProblem> CheckLayout(
    const scene::Template& layout, const Assets& assets,
    const scene::ComponentRegistry& registry = scene::ComponentRegistry::Global());

// The JSON pointer of a build error's place, from its message ("object 'A/B', component #1
// 'X', field 'f[2]'"), found in the template's tree; empty when it cannot be told.
std::string PointerOfTemplateError(const scene::Template& layout, const std::string& message);

}  // namespace lotmerge::canvas
