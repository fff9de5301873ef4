#pragma once
// Hands the game's sound settings to the simulation: on start it gives its settings record
// (the published settings/sfx.json) to the default world's SFXSystem.

#include "platform/scene/Component.h"

namespace lotmerge::RuntimeSettings {
class SFXSettings;
}

namespace lotmerge::FX {

class SFXAuthoring : public scene::Component {
protected:
    void Start() override;

private:
    const RuntimeSettings::SFXSettings* _sfxSettings = nullptr;
};

}  // namespace lotmerge::FX
