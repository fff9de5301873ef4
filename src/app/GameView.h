#pragma once
// What the player sees of the game in one frame, as a draw list: the game's camera, the sun and
// the scene's models. Until the scene carries cameras and models, the view is the default
// camera over the lot with nothing in front of it.

#include "app/render/DrawList.h"

namespace lotmerge::app {

// The camera the lot is seen through when the scene has none: high above the lot's near edge,
// looking down at 55 degrees, 40-degree vertical field of view.
render::Camera DefaultLotCamera();

// Refills `list` (its storage is reused from frame to frame).
void BuildGameView(render::DrawList& list);

}  // namespace lotmerge::app
