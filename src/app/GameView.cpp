#include "app/GameView.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "app/render/SceneDrawList.h"
#include "platform/render/Render.h"
#include "platform/scene/Component.h"

namespace lotmerge::app {

gfx::Camera DefaultLotCamera() {
    gfx::Camera camera;
    camera.position = {0.0f, 32.0f, -22.0f};
    camera.rotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    camera.verticalFovDegrees = 40.0f;
    camera.nearPlane = 0.3f;
    camera.farPlane = 500.0f;
    return camera;
}

void BuildGameView(gfx::DrawList& list) {
    list.primitives.clear();
    list.camera = DefaultLotCamera();
    list.light = gfx::DirectionalLight{};
    list.clearColour = gfx::DrawList{}.clearColour;
    const render::Camera* camera = render::Camera::Main();
    if (!camera) return;
    gfx::UseSceneCamera(*camera, list);
    // The game has one scene: the one its camera lives in.
    if (const scene::Scene* scene = camera->GetScene()) gfx::AddSceneRenderers(*scene, list);
}

}  // namespace lotmerge::app
