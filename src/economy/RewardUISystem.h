#pragma once
// Turns each reward hit into a reward popup that flies from the place of payment to the coin
// counter, where its coins are credited (UI::RewardFlightUI). Works on hub notifications only.
// When no popup can fly (no reward template, pooler, canvas or counter), the coins are credited
// at once, so a payment is never lost.

#include <vector>

#include "frame/HubPayloads.h"
#include "platform/ecs/System.h"
#include "platform/rx/Disposable.h"

namespace lotmerge::Rewards {

class RewardUISystem : public ecs::SystemBase {
public:
    static void Declare(ecs::SystemDeclaration& d);

    void GenerateFlightUI(const SignalsFramework::RewardHitData& hit);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    std::vector<rx::DisposablePtr> _subs;
    bool _warnedNoFlight = false;
};

}  // namespace lotmerge::Rewards
