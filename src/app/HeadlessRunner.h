#pragma once
// Runs the real game without a window, as fast as it can, with a fixed frame delta; plays a
// pointer script if given, takes a screenshot if asked (rendered offscreen, which works with
// SDL_VIDEODRIVER=offscreen and no X server) and prints the run's JSON report (also to
// --report FILE).

#include "app/RunOptions.h"

namespace lotmerge::app {

// Returns the process exit status: 0, 1 when the screenshot cannot be rendered, 2 when an
// output file cannot be written.
int RunHeadless(const RunOptions& options);

}  // namespace lotmerge::app
