#pragma once
// Publishes the world time: delta = the engine's frame delta capped at the world's maximum
// step, elapsed += delta. On its first running frame the elapsed time does not advance.

#include "platform/ecs/System.h"

namespace lotmerge::Timing {

class UpdateTimeSystem final : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

protected:
    void OnStartRunning() override;
    void OnUpdate() override;

private:
    float StepLength() const;
};

}  // namespace lotmerge::Timing
