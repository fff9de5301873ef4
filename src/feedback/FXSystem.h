#pragma once
// Plays requested particle effects: each RequestVFX takes an effect of the payload's template
// from the auto pooler and places it at the payload's position. No per-frame work.

#include <map>
#include <string>
#include <vector>

#include "frame/HubPayloads.h"
#include "platform/ecs/System.h"
#include "platform/rx/Disposable.h"

namespace lotmerge::FX {

class FXSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    void PlayVFX(const SignalsFramework::FXSpawnData& data);
    // Effects started per template name (for the run report).
    const std::map<std::string, int>& EffectsPlayed() const { return _played; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<rx::DisposablePtr> _subs;
    std::map<std::string, int> _played;
};

}  // namespace lotmerge::FX
