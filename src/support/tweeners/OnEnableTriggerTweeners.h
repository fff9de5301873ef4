#pragma once
// Each time it is enabled, runs its tweeners towards A (trueAFalseB set) or B, in list order.

#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "support/tweeners/ABTweener.h"

namespace lotmerge::Tweening {

class OnEnableTriggerTweeners : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnEnable() override;

private:
    std::vector<scene::Ref<ABTweener>> _tweeners;
    bool _trueAFalseB = false;
};

}  // namespace lotmerge::Tweening
