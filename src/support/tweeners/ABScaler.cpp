/*
 * Adapts the looping tweener to a transform's local scale, with its own rules for the custom curve
 * and for arrival. SetEnd can redirect a run under way, and MoveTowardsDirectly steps the scale
 * without touching the run's fields.
 */
#include "support/tweeners/ABScaler.h"

#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Tweening {

glm::vec3 ABScaler::Value() const {
    scene::Transform* t = _objToScale.Get();
    if (!t) throw std::runtime_error("ABScaler:: '" + Object().Path() + "' has nothing to scale");
    return t->LocalScale();
}

void ABScaler::SetValue(glm::vec3 scale) {
    if (scene::Transform* t = _objToScale.Get()) t->SetLocalScale(scale);
}

glm::vec3 ABScaler::Next(glm::vec3 from, float x) const {
    // The curve's value is the scale itself, not a blend of the ends: 0.5 gives (0.5, 0.5, 0.5)
    // whatever scaleA and scaleB are.
    if (_tweenType == TweenType::CustomCurve)
        return TweenExt::ClampToPositive(glm::vec3(_customCurve(x)));
    return TweenExt::ClampToPositive(ABLoopingTweener::Next(from, x));
}

bool ABScaler::Arrived(glm::vec3 value, glm::vec3 end, float x) const {
    // The scales are not compared here, so a curve whose last value differs from the end scale
    // still finishes its run.
    if (!TweenExt::IsTowardsType(_tweenType)) return x >= 1.0f;
    return ABLoopingTweener::Arrived(value, end, x);
}

void ABScaler::SetEnd(ABState state, glm::vec3 scale) {
    const bool isA = state == ABState::AState;
    (isA ? _valueA : _valueB) = scale;
    // An end that is not the present goal is only stored; the run's start and goal stay as they
    // are.
    if (!(isA ? _aGoal : _bGoal)) return;
    _destValue = scale;
    if (scene::Transform* t = _objToScale.Get()) _startValue = t->LocalScale();
}

void ABScaler::MoveTowardsDirectly(glm::vec3 to, float delta) {
    scene::Transform* t = _objToScale.Get();
    if (!t) return;
    t->SetLocalScale(TweenExt::DoOperation(TweenType::MoveTowards, t->LocalScale(), to, delta));
}

void ABScaler::ReadFields(scene::FieldReader& f) {
    f.Read("scaleA", _valueA);
    f.Read("scaleB", _valueB);
    f.Read("customCurve", _customCurve);
    f.Read("objToScale", _objToScale);
    f.Read("infiniteLoop", _infiniteLoop);
    ReadRunFields(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABScaler, "ABScaler")
