// The small elements: graphics, images, groups and buttons.
#include <algorithm>

#include "platform/canvas/Button.h"
#include "platform/canvas/CanvasGroup.h"
#include "platform/canvas/Graphic.h"
#include "platform/canvas/Image.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::canvas {

RectTransform* Graphic::GetRect() const {
    return Object().GetComponentCached<RectTransform>();
}

void Graphic::ReadGraphicFields(scene::FieldReader& f) {
    f.Read("color", _color);
    f.Read("raycastTarget", _raycastTarget);
}

void Image::SetFillAmount(float amount) {
    _fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::ReadFields(scene::FieldReader& f) {
    ReadGraphicFields(f);
    f.Read("sprite", _sprite);
    f.ReadEnum("type", _type,
               {{"Simple", ImageType::Simple},
                {"Sliced", ImageType::Sliced},
                {"Filled", ImageType::Filled}});
    f.ReadEnum("fillMethod", _fillMethod,
               {{"Horizontal", FillMethod::Horizontal},
                {"Vertical", FillMethod::Vertical},
                {"Radial360", FillMethod::Radial360}});
    // The limit comes from _fillMethod, so fillMethod has to be read before this: origin 3 passes
    // for Radial360 but fails for Horizontal.
    if (f.Read("fillOrigin", _fillOrigin)) {
        const int limit = _fillMethod == FillMethod::Radial360 ? 3 : 1;
        if (_fillOrigin < 0 || _fillOrigin > limit)
            f.Fail("fillOrigin", limit == 3 ? "must be 0 (bottom), 1 (right), 2 (top) or 3 (left)"
                                            : "must be 0 or 1");
    }
    // Read into a local so the range is tested on the raw value: 1.2 in a template is reported
    // through Fail, where SetFillAmount would clamp it to 1.
    float amount = _fillAmount;
    if (f.Read("fillAmount", amount)) {
        if (amount < 0.0f || amount > 1.0f) f.Fail("fillAmount", "must be between 0 and 1");
        _fillAmount = amount;
    }
    f.Read("fillClockwise", _fillClockwise);
}

void CanvasGroup::SetAlpha(float alpha) {
    _alpha = std::clamp(alpha, 0.0f, 1.0f);
}

void CanvasGroup::ReadFields(scene::FieldReader& f) {
    float alpha = _alpha;
    if (f.Read("alpha", alpha)) {
        if (alpha < 0.0f || alpha > 1.0f) f.Fail("alpha", "must be between 0 and 1");
        _alpha = alpha;
    }
    f.Read("interactable", _interactable);
    f.Read("blocksRaycasts", _blocksRaycasts);
    f.Read("ignoreParentGroups", _ignoreParentGroups);
}

namespace {

// Holds non-owning pointers in the order the buttons were enabled. As a function-local static it
// is built on first use, so no caller can reach it before it exists.
std::vector<Button*>& EnabledButtons() {
    static std::vector<Button*> buttons;
    return buttons;
}

// Does nothing when the button is absent, so OnDisable and the destructor may both call it for the
// same button.
void Forget(Button* button) {
    auto& all = EnabledButtons();
    all.erase(std::remove(all.begin(), all.end(), button), all.end());
}

}  // namespace

// Covers a button destroyed while still listed; otherwise the list would keep a dangling pointer
// that AnyInteractableNamed would follow.
Button::~Button() {
    Forget(this);
}

const std::vector<Button*>& Button::Enabled() {
    return EnabledButtons();
}

bool Button::AnyInteractableNamed(std::string_view name) {
    for (const Button* b : EnabledButtons())
        if (b->Object().Name() == name && b->IsInteractableNow()) return true;
    return false;
}

void Button::OnEnable() {
    EnabledButtons().push_back(this);
}

// Clearing the flag keeps a button that is enabled again later from coming back with its pressed
// tint.
void Button::OnDisable() {
    _pressed = false;
    Forget(this);
}

// Walks from the button's own object up to the root. An enabled group that is not interactable
// ends the walk with false; one that ignores parent groups ends it with true, so a blocking group
// further up no longer counts. Disabled groups are passed over.
bool Button::IsInteractableNow() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    for (const scene::SceneObject* o = &Object(); o; o = o->Parent()) {
        // The cached lookup skips objects without a group. The scan that follows is still needed,
        // because it looks at every group on the object rather than just one.
        if (!o->GetComponentCached<CanvasGroup>()) continue;
        for (std::size_t i = 0; i < o->ComponentCount(); ++i)
            if (const auto* group = dynamic_cast<const CanvasGroup*>(&o->ComponentAt(i))) {
                if (!group->IsActiveAndEnabled()) continue;
                if (!group->Interactable()) return false;
                if (group->IgnoreParentGroups()) return true;
            }
    }
    return true;
}

rx::DisposablePtr Button::AddListener(std::function<void()> handler) {
    return _onClick.Subscribe([handler = std::move(handler)](const rx::Unit&) { handler(); });
}

// Interactability is tested again here, so handlers do not run if the button was blocked after the
// press. EventSystem::Process releases the press before calling this, so handlers already see no
// pressed button from it.
bool Button::Click() {
    if (!IsInteractableNow()) return false;
    _onClick.OnNext({});
    return true;
}

// An explicit target wins; otherwise the graphic on the same object is used, and the result is
// null when there is neither.
Graphic* Button::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return Object().GetComponentCached<Graphic>();
}

// The disabled colour takes precedence, even while the button is held down.
glm::vec4 Button::Tint() const {
    if (!IsInteractableNow()) return _disabled;
    return _pressed ? _pressedColor : _normal;
}

void Button::ReadFields(scene::FieldReader& f) {
    f.Read("interactable", _interactable);
    f.Read("targetGraphic", _targetGraphic);
    f.Read("normalColor", _normal);
    f.Read("pressedColor", _pressedColor);
    f.Read("disabledColor", _disabled);
    f.Read("pressedScale", _pressedScale);
}

}  // namespace lotmerge::canvas
