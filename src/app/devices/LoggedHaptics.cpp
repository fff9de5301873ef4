/*
 * Writes one log line per medium impact unless pulses are disabled.
 */
#include "app/devices/LoggedHaptics.h"

#include "platform/log/Log.h"

namespace lotmerge::app {

void LoggedHaptics::MediumImpact() {
    if (!_disabled) log::Info("Haptics:: medium impact");
}

}  // namespace lotmerge::app
