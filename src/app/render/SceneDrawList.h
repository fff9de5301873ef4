#pragma once
// Turns the scene's render components (platform/render: cameras and primitive renderers) into
// a draw list: every enabled renderer on an active object adds its primitives with the
// object's world transform, in scene order, coloured as the renderer says (property block,
// then material, then the primitive's own colour).

#include <glm/mat4x4.hpp>

#include "app/render/DrawList.h"

namespace lotmerge::render {
class Camera;
struct Primitive;
}  // namespace lotmerge::render
namespace lotmerge::scene {
class Scene;
}

namespace lotmerge::app::gfx {

// The draw-list matrix of one scene primitive: the object's local-to-world matrix, then the
// primitive's offset, rotation and size (a cylinder's size.x is its diameter and size.y its
// height; a sphere's size.x its diameter; a quad's size.x and size.z its sides).
glm::mat4 PrimitiveMatrix(const glm::mat4& objectToWorld, const lotmerge::render::Primitive& p);

// Appends the scene's primitives to `list.primitives`.
void AddSceneRenderers(const scene::Scene& scene, DrawList& list);

// Sets the list's camera and clear colour from a scene camera.
void UseSceneCamera(const lotmerge::render::Camera& camera, DrawList& list);

}  // namespace lotmerge::app::gfx
