#pragma once
// What the player sees of the game in one frame, as a draw list: the scene's main camera (or a
// default view of the lot when the scene has none), the sun, and every primitive renderer of
// the scene that camera belongs to.

#include "app/render/DrawList.h"

namespace lotmerge::app {

// The camera the lot is seen through when the scene has none: high above the lot's near edge,
// looking down at 55 degrees, 40-degree vertical field of view.
gfx::Camera DefaultLotCamera();

// Refills `list` (its storage is reused from frame to frame).
void BuildGameView(gfx::DrawList& list);

}  // namespace lotmerge::app
