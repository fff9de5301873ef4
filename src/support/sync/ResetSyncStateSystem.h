#pragma once
// Removes DontSyncOneFrame after the tick: recorded into the after-simulation buffer, which
// plays back after this frame's copies to scene objects, so the tag suppresses one frame.

#include "platform/ecs/System.h"

namespace lotmerge::EntitiesExt {
class AfterSimulationEntityCommandBufferSystem;
}

namespace lotmerge::HybridTransformations {

class ResetSyncStateSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    EntitiesExt::AfterSimulationEntityCommandBufferSystem* _ecbSystem = nullptr;
    ecs::EntityQuery _query;
};

}  // namespace lotmerge::HybridTransformations
