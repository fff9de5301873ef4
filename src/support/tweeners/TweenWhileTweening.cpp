/*
 * Sets up two subscriptions in Awake, after which the followed tweener's channels drive
 * everything. The handlers read the inverted flag and the list through the component at each
 * event, so they use the values current at that moment.
 */
#include "support/tweeners/TweenWhileTweening.h"

#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Lifetime.h"
#include "platform/scene/SceneObject.h"
#include "support/tweeners/ABTweenerExt.h"

namespace lotmerge::Tweening {

void TweenWhileTweening::Awake() {
    Tweener* events = _eventsTweener.Get();
    // Without a followed tweener nothing is subscribed, so this component never moves its list.
    if (!events) {
        log::Warning("TweenWhileTweening:: '{}' has no tweener to follow", Object().Path());
        return;
    }
    // The handler captures this, so the subscription is tied to the component and must not outlive
    // it.
    scene::AddTo(events->OnStarted().Subscribe([this](const rx::Unit&) {
        if (_inverted)
            ABTweenerExt::DoA(_manipulatedTweeners);
        else
            ABTweenerExt::DoB(_manipulatedTweeners);
    }),
                 *this);
    scene::AddTo(events->Complete().Subscribe([this](const rx::Unit&) {
        if (_inverted)
            ABTweenerExt::DoB(_manipulatedTweeners);
        else
            ABTweenerExt::DoA(_manipulatedTweeners);
    }),
                 *this);
}

void TweenWhileTweening::ReadFields(scene::FieldReader& f) {
    f.Read("eventsTweener", _eventsTweener);
    f.Read("inverted", _inverted);
    f.Read("manipulatedTweeners", _manipulatedTweeners);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::TweenWhileTweening, "TweenWhileTweening")
