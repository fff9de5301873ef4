#pragma once
// A reward popup: shows a payment's amount where it was paid and flies it to the coin counter
// with its two-state mover; the coins are credited to the profile when it arrives, once.
// A popup that is taken back before it arrives (the level is rebuilt and the pools are
// emptied, or the game quits) credits its coins then, so no payment is ever lost.

#include <cstdint>
#include <vector>

#include "frame/components/Rewards.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Text.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Transform.h"
#include "support/pooling/IGenericPoolElement.h"
#include "support/tweeners/ABMover.h"
#include "support/tweeners/ABTweener.h"

namespace lotmerge::UI {

class RewardFlightUI : public Pooling::PoolElement {
public:
    // Parent = `parent`, local position zero, rotation identity.
    void AttachTo(scene::Transform& parent);
    // Anchored position = (x, y) of `pos`, relative to the canvas centre.
    void SetPosition(glm::vec3 pos);
    // Carries `data` and will credit its Value on arrival; the text shows the amount.
    void SetData(const Rewards::RewardData& data);
    // Sends the popup towards `trm` (the mover's point B); every tweener heads to B.
    void MoveTo(scene::Transform& trm);

    void Commission() override;
    void Decommission() override;

    const Rewards::RewardData& Data() const { return _data; }
    // The popup still owes its coins.
    bool ShouldModifySC() const { return _shouldModifySC; }

    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;

private:
    void OnArrived();
    // Credits the coins once, if still owed.
    void Land();

    float _delayBeforeAnim = 0.0f;
    float _counterAnimDuration = 0.3f;
    scene::Ref<canvas::Text> _rewardText;
    scene::Ref<Tweening::ABMover> _abMover;
    std::vector<scene::Ref<Tweening::ABTweener>> _allTweeners;
    scene::Ref<canvas::RectTransform> _transform;
    Rewards::RewardData _data;
    bool _shouldModifySC = false;
};

}  // namespace lotmerge::UI
