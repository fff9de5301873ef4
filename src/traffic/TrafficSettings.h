#pragma once
// The game settings as the traffic code reads them: the published record, or the record's
// defaults while none is published (tools and tests without content). Masks are the layer
// bits as a signed 32-bit value, 0 when the settings name no mask.

#include <cstdint>

#include "content/settings/GameSettings.h"

namespace lotmerge::Cars {

class TrafficSettings {
public:
    static const RuntimeSettings::GameSettings& Game();
    static std::int32_t Mask(const RuntimeSettings::LayerMaskObject* mask) {
        return mask ? static_cast<std::int32_t>(mask->Value()) : 0;
    }
};

}  // namespace lotmerge::Cars
