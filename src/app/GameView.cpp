#include "app/GameView.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "app/render/SceneDrawList.h"
#include "app/render/SceneParticles.h"
#include "platform/render/Render.h"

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

void BuildGameView(const scene::Scene* scene, gfx::DrawList& list) {
    list.primitives.clear();
    list.particles.clear();
    list.camera = DefaultLotCamera();
    list.light = gfx::DirectionalLight{};
    list.clearColour = gfx::DrawList{}.clearColour;
    if (const render::Camera* camera = render::Camera::Main()) gfx::UseSceneCamera(*camera, list);
    if (scene) {
        gfx::AddSceneRenderers(*scene, list);
        gfx::AddSceneParticles(*scene, list);
    }
}

}  // namespace lotmerge::app
