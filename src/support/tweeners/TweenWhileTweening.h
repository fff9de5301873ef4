#pragma once
// Chains tweeners to another tweener's run: when the events tweener starts, the manipulated
// tweeners head for B (A when inverted); when it completes, for A (B when inverted). The
// subscriptions end with this component.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "support/tweeners/ABTweener.h"
#include "support/tweeners/Tweener.h"

namespace lotmerge::Tweening {

class TweenWhileTweening : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;

private:
    scene::Ref<Tweener> _eventsTweener;
    bool _inverted = false;
    std::vector<scene::Ref<ABTweener>> _manipulatedTweeners;
};

}  // namespace lotmerge::Tweening
