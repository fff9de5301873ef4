#pragma once
// A button: a click handler on a rect. A press that starts on the button (or on a raycast
// target below it in the hierarchy) and ends over it clicks it, if it is interactable then:
// its own flag, every canvas group above it, and its component enabled and object active.
// While pressed, or not interactable, its target graphic is drawn tinted (its own colour is
// left alone, so tweens of it are not disturbed) and, when pressedScale is not 1, scaled.
//
// Template JSON: {"type": "Button", "fields": {"interactable": true, "targetGraphic": ".",
//   "normalColor": [1, 1, 1, 1], "pressedColor": [0.8, 0.8, 0.8, 1],
//   "disabledColor": [0.8, 0.8, 0.8, 0.5], "pressedScale": 0.95}}
// targetGraphic defaults to the graphic on the button's own object.

#include <functional>
#include <string_view>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/rx/Subject.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lotmerge::canvas {

class Graphic;

class Button : public scene::Component {
public:
    ~Button() override;

    // Every enabled button (object and ancestors active), in the order they were enabled:
    // what can be shown is found here without walking the canvases' trees.
    static const std::vector<Button*>& Enabled();
    // Whether an enabled button of this object name is interactable now.
    static bool AnyInteractableNamed(std::string_view name);

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    // Own flag, enabled and active, and every canvas group above allows it.
    bool IsInteractableNow() const;

    // Raised on each click, on the main thread. Subscribe and keep (or AddTo) the handle.
    rx::Observable<rx::Unit> OnClick() const { return _onClick.AsObservable(); }
    // Shorthand for OnClick().Subscribe.
    rx::DisposablePtr AddListener(std::function<void()> handler);
    // What a finished press does: raises OnClick when interactable now; false otherwise.
    bool Click();

    bool IsPressed() const { return _pressed; }
    void SetPressed(bool pressed) { _pressed = pressed; }

    Graphic* TargetGraphic() const;
    // The multiplier of the target graphic's colour in the present state.
    glm::vec4 Tint() const;
    float PressedScale() const { return _pressedScale; }

    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    rx::Subject<rx::Unit> _onClick;
    scene::Ref<Graphic> _targetGraphic;
    glm::vec4 _normal{1.0f};
    glm::vec4 _pressedColor{0.8f, 0.8f, 0.8f, 1.0f};
    glm::vec4 _disabled{0.8f, 0.8f, 0.8f, 0.5f};
    float _pressedScale = 0.95f;
    bool _interactable = true;
    bool _pressed = false;
};

}  // namespace lotmerge::canvas
