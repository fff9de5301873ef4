#pragma once
// A medium vibration on every merge, unless the player switched vibration off. No per-frame
// work.

#include <vector>

#include "platform/ecs/System.h"
#include "platform/rx/Disposable.h"

namespace lotmerge::FX {

class VibroSystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    static void PlayMediumVibro();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<rx::DisposablePtr> _subs;
};

}  // namespace lotmerge::FX
