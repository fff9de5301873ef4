/*
 * Supplies the looping tweener with a rectangle's size as the animated value: Value reads it,
 * SetValue writes it, and the inherited end values are filled from sizeA and sizeB.
 */
#include "support/tweeners/ABRectTrmSizeTweener.h"

#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Tweening {

glm::vec2 ABRectTrmSizeTweener::Value() const {
    ITweenRect* rect = _objToResize.Get();
    // Without a rectangle there is no size to return, so reading throws, while SetValue passes
    // over the same case.
    if (!rect)
        throw std::runtime_error("ABRectTrmSizeTweener:: '" + Object().Path() +
                                 "' has no rectangle");
    return rect->Size();
}

void ABRectTrmSizeTweener::SetValue(glm::vec2 size) {
    if (ITweenRect* rect = _objToResize.Get()) rect->SetSizeWithCurrentAnchors(size);
}

void ABRectTrmSizeTweener::ReadFields(scene::FieldReader& f) {
    f.Read("sizeA", _valueA);
    f.Read("sizeB", _valueB);
    f.Read("objToResize", _objToResize);
    ReadRunFields(f);
}

}  // namespace lotmerge::Tweening

LOTMERGE_REGISTER_COMPONENT(lotmerge::Tweening::ABRectTrmSizeTweener, "ABRectTrmSizeTweener")
