#pragma once
// A sparkle where a flying coin lands: while enabled, every CoinFlightComplete requests the
// effect settings' coin effect in front of the camera, under the coin counter's place on the
// screen. A scene component, so that the simulation's system order stays as it is.

#include "platform/scene/Component.h"

namespace lotmerge::FX {

class CoinSparkle : public scene::Component {
public:
    // Requests the sparkle now (what each landed coin does).
    static void Play();

protected:
    void OnEnable() override;
};

}  // namespace lotmerge::FX
