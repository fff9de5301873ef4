#pragma once
// The start of every small content set in memory: the game settings as given and the other four
// settings files empty, so the loader finds all five.

#include <string>
#include <utility>

#include "content/loading/MemorySource.h"

namespace lotmerge::testing {

inline Content::MemorySource SettingsSource(std::string gameSettings,
                                            std::string displayRoot = "content") {
    Content::MemorySource source(std::move(displayRoot));
    source.Set("settings/game.json", std::move(gameSettings));
    for (const char* file : {"ui", "sfx", "fx", "monetization"})
        source.Set(std::string("settings/") + file + ".json", "{}");
    return source;
}

}  // namespace lotmerge::testing
