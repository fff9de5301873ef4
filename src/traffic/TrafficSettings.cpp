/*
 * Asks for the published settings on each call, so the defaults, built once when first needed,
 * give way after publication.
 */
#include "traffic/TrafficSettings.h"

#include "content/settings/Settings.h"

namespace lotmerge::Cars {

const RuntimeSettings::GameSettings& TrafficSettings::Game() {
    if (const auto* published = RuntimeSettings::Settings::GameSettings()) return *published;
    static const RuntimeSettings::GameSettings defaults;
    return defaults;
}

}  // namespace lotmerge::Cars
