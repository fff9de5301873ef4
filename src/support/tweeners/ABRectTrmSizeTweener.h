#pragma once
// Resizes a user-interface rectangle (with its present anchors) between two sizes, once or a
// number of times back and forth. With MoveTowards the duration is a speed in canvas units per
// second; otherwise it is seconds for the whole way. Every type ends on the tolerance.

#include <glm/vec2.hpp>

#include "platform/scene/Ref.h"
#include "support/tweeners/ABLoopingTweener.h"
#include "support/tweeners/ITweenRect.h"

namespace lotmerge::Tweening {

class ABRectTrmSizeTweener : public ABLoopingTweener<glm::vec2> {
public:
    glm::vec2 SizeA() const { return _valueA; }
    void SetSizeA(glm::vec2 size) { _valueA = size; }
    glm::vec2 SizeB() const { return _valueB; }
    void SetSizeB(glm::vec2 size) { _valueB = size; }

    void ReadFields(scene::FieldReader& f) override;

protected:
    glm::vec2 Value() const override;
    void SetValue(glm::vec2 size) override;

private:
    scene::Ref<ITweenRect> _objToResize;
};

}  // namespace lotmerge::Tweening
