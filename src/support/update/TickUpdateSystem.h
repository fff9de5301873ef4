#pragma once
// Calls tickable objects at their own interval (plus a jitter of up to +-0.02 s that spreads
// objects of the same rate over neighbouring frames), after the update loop each frame.

#include "platform/ecs/System.h"
#include "support/update/UpdatableSet.h"
#include "support/update/Updatables.h"

namespace lotmerge::UpdateSys {

class TickUpdateSystem final : public ecs::SystemBase {
public:
    static constexpr float DistributionMinRange = -0.02f;
    static constexpr float DistributionMaxRange = 0.02f;

    static void Declare(ecs::SystemDeclaration& d);

    void StartTickUpdate(ITickUpdatable* element) { _tickables.Start(element); }
    void StopTickUpdate(ITickUpdatable* element) { _tickables.Stop(element); }
    void Forget(ITickUpdatable* element) { _tickables.Forget(element); }

protected:
    void OnUpdate() override;

private:
    BufferedSet<ITickUpdatable> _tickables;
};

}  // namespace lotmerge::UpdateSys
