#pragma once
// The desktop game: a resizable SDL2 window (portrait 540 x 960 at first) whose view keeps the
// game's aspect with bars at the sides, the OpenGL renderer, the mouse as the primary pointer
// (a touch screen through SDL's touch-as-mouse), the audio device, desktop haptics and the
// developer overlay (F1). Window focus maps to the engine's focus, minimising to its pause,
// and closing the window (or SIGINT, SIGTERM) to an orderly quit that saves the profile.

#include "app/RunOptions.h"

namespace lotmerge::app {

// Returns the process exit status: 0; 1 when no window can be opened; 2 when an output file
// cannot be written.
int RunDesktop(const RunOptions& options);

}  // namespace lotmerge::app
