#pragma once
// The game settings as the player-interaction and building code reads them: the published
// record, or a record's defaults while none is published (tools, and tests without content).
// Masks are physics layer bits; a setting that names no mask gives the empty mask (no layer).

#include "content/settings/GameSettings.h"
#include "platform/physics/Types.h"

namespace lotmerge::Merging {

class PlaySettings {
public:
    PlaySettings() = delete;

    static const RuntimeSettings::GameSettings& Game();
    static physics::LayerMask Mask(const RuntimeSettings::LayerMaskObject* mask) {
        return mask ? mask->Value() : physics::LayerMask{0};
    }
};

}  // namespace lotmerge::Merging
