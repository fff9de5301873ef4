#pragma once
// What the player sees of the game in one frame, as a draw list: the main camera (or a default
// view of the lot when there is none), the sun, and every primitive renderer of the scene.

#include "app/render/DrawList.h"

namespace lotmerge::scene {
class Scene;
}

namespace lotmerge::app {

// The camera the lot is seen through when the scene has none: high above the lot's near edge,
// looking down at 55 degrees, 40-degree vertical field of view.
gfx::Camera DefaultLotCamera();

// The sun and sky the lot is lit by.
gfx::DirectionalLight LotSun();

// Refills `list` (its storage is reused from frame to frame); `scene` may be null.
void BuildGameView(const scene::Scene* scene, gfx::DrawList& list);

}  // namespace lotmerge::app
