#pragma once
// Picks the renderer's setting by itself: when too many frames of a stretch run past their
// budget, it steps down to the fast setting and stays there (stepping back up would only
// make the picture flicker between the two on a machine at the edge).

#include <cstddef>

#include "app/render/Renderer.h"

namespace lotmerge::app::gfx {

class QualityGovernor {
public:
    // Frames per judged stretch, and how many of them may run long.
    static constexpr std::size_t kStretch = 120;
    static constexpr std::size_t kLongAllowed = 12;
    // The first frames load the level and warm caches: not judged.
    static constexpr std::size_t kWarmUp = 60;
    // A frame runs long when its work takes this much more than the budget; with vsync a
    // frame on time blocks to about the budget, a late one to twice it.
    static constexpr double kSlack = 1.25;

    explicit QualityGovernor(double budgetMicros) : _budgetMicros(budgetMicros) {}

    // Counts one frame's work (tick, draw and present, without the wait for the next frame).
    // True when the setting changed with this frame.
    bool Observe(double workMicros);
    Renderer::Quality Quality() const { return _quality; }

private:
    double _budgetMicros;
    Renderer::Quality _quality = Renderer::Quality::Full;
    std::size_t _seen = 0;
    std::size_t _inStretch = 0;
    std::size_t _longInStretch = 0;
};

}  // namespace lotmerge::app::gfx
