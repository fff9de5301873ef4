/*
 * Chooses the record on each call, so settings published later replace the defaults from the next
 * read on.
 */
#include "interaction/PlaySettings.h"

#include "content/settings/Settings.h"

namespace lotmerge::Merging {

const RuntimeSettings::GameSettings& PlaySettings::Game() {
    if (const auto* published = RuntimeSettings::Settings::GameSettings()) return *published;
    // Built on first need and then shared by later calls.
    static const RuntimeSettings::GameSettings defaults;
    return defaults;
}

}  // namespace lotmerge::Merging
