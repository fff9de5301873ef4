/*
 * Builds one frame's draw list in layers: default camera, sun and clear colour first, then the
 * main camera over them if there is one, then the scene's renderers and particles. With a null
 * scene the list keeps its view and light but holds nothing to draw.
 */
#include "app/GameView.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "app/render/SceneDrawList.h"
#include "app/render/SceneParticles.h"
#include "platform/render/Render.h"

namespace lotmerge::app {

gfx::Camera DefaultLotCamera() {
    gfx::Camera camera;
    // Looking 55 degrees down from a height of 32, the view meets the ground 32 / tan 55 = 22.4
    // further along z, at about z = 0.4.
    camera.position = {0.0f, 32.0f, -22.0f};
    camera.rotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    camera.verticalFovDegrees = 40.0f;
    camera.nearPlane = 0.3f;
    camera.farPlane = 500.0f;
    return camera;
}

gfx::DirectionalLight LotSun() {
    gfx::DirectionalLight sun;
    // Afternoon, from behind the player's left shoulder: shadows fall forward and right, clear
    // of the car they belong to.
    sun.direction = {0.55f, -1.0f, 0.45f};
    sun.colour = {1.0f, 0.95f, 0.86f};
    sun.ambient = 0.38f;
    sun.skyAmbient = {0.86f, 0.93f, 1.0f};
    sun.groundAmbient = {0.5f, 0.52f, 0.42f};
    return sun;
}

void BuildGameView(const scene::Scene* scene, gfx::DrawList& list) {
    list.primitives.clear();
    list.particles.clear();
    list.camera = DefaultLotCamera();
    list.light = LotSun();
    // The list is reused, so this drops a clear colour left by an earlier frame.
    list.clearColour = gfx::DrawList{}.clearColour;
    if (const render::Camera* camera = render::Camera::Main()) gfx::UseSceneCamera(*camera, list);
    if (scene) {
        gfx::AddSceneRenderers(*scene, list);
        gfx::AddSceneParticles(*scene, list);
    }
}

}  // namespace lotmerge::app
