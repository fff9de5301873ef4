#pragma once
// Plays the game's sounds on hub events: merges, a building bought, a car paying as it passes
// the road block, the end of a day or a level. Silent until SFXAuthoring supplies the sound
// settings. No per-frame work.

#include <vector>

#include "content/AssetRefs.h"
#include "platform/ecs/System.h"
#include "platform/rx/Disposable.h"

namespace lotmerge::RuntimeSettings {
class SFXSettings;
}

namespace lotmerge::FX {

class SFXSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    void SetSettings(const RuntimeSettings::SFXSettings* settings) { _sfxSettings = settings; }
    const RuntimeSettings::SFXSettings* Settings() const { return _sfxSettings; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Play(const Content::AudioEventRef& (RuntimeSettings::SFXSettings::*sound)() const);

    std::vector<rx::DisposablePtr> _subs;
    const RuntimeSettings::SFXSettings* _sfxSettings = nullptr;
};

}  // namespace lotmerge::FX
