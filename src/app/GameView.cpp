#include "app/GameView.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

namespace lotmerge::app {

render::Camera DefaultLotCamera() {
    render::Camera camera;
    camera.position = {0.0f, 32.0f, -22.0f};
    camera.rotation = glm::angleAxis(glm::radians(55.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    camera.verticalFovDegrees = 40.0f;
    camera.nearPlane = 0.3f;
    camera.farPlane = 500.0f;
    return camera;
}

void BuildGameView(render::DrawList& list) {
    list.primitives.clear();
    list.camera = DefaultLotCamera();
    list.light = render::DirectionalLight{};
}

}  // namespace lotmerge::app
