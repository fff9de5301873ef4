/*
 * Starts a list of tweeners whenever the component is enabled, by handing the whole list to
 * ABTweenerExt, which calls DoA or DoB on each entry that is not empty.
 */
#include "support/tweeners/OnEnableTriggerTweeners.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "support/tweeners/ABTweenerExt.h"

namespace lotmerge::Tweening {

void OnEnableTriggerTweeners::OnEnable() {
    if (_trueAFalseB)
        ABTweenerExt::DoA(_tweeners);
    else
        ABTweenerExt::DoB(_tweeners);
}

void OnEnableTriggerTweeners::ReadFields(scene::FieldReader& f) {
    f.Read("tweeners", _tweeners);
    f.Read("trueAFalseB", _trueAFalseB);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::OnEnableTriggerTweeners, "OnEnableTriggerTweeners")
