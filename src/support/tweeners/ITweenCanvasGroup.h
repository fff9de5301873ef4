#pragma once
// What a canvas fader animates: a canvas group's opacity (0..1), whether it takes touches, and
// whether it blocks touches from what lies below. The canvas layer's group (or an adapter to
// it) implements this as a scene-object component.

namespace lotmerge::Tweening {

class ITweenCanvasGroup {
public:
    virtual ~ITweenCanvasGroup() = default;
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
    virtual bool Interactable() const = 0;
    virtual void SetInteractable(bool interactable) = 0;
    virtual bool BlocksRaycasts() const = 0;
    virtual void SetBlocksRaycasts(bool blocks) = 0;
};

}  // namespace lotmerge::Tweening
