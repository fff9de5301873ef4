/*
 * Counts long frames per stretch after the warm-up and switches to Fast at the thirteenth within
 * one stretch.
 */
#include "app/render/QualityGovernor.h"

namespace lotmerge::app::gfx {

bool QualityGovernor::Observe(double workMicros) {
    if (_quality == Renderer::Quality::Fast) return false;
    if (++_seen <= kWarmUp) return false;
    ++_inStretch;
    // With a budget of 16000, only frames above 20000 count as long.
    if (workMicros > _budgetMicros * kSlack) ++_longInStretch;
    if (_longInStretch > kLongAllowed) {
        _quality = Renderer::Quality::Fast;
        return true;
    }
    if (_inStretch == kStretch) _inStretch = _longInStretch = 0;
    return false;
}

}  // namespace lotmerge::app::gfx
