#pragma once
// Settings for a rect and everything below it: opacity (0..1, multiplied down nested groups),
// whether its buttons take touches, and whether it blocks touches at all (false lets them
// through to whatever lies below, the game's world included).
//
// Template JSON: {"type": "CanvasGroup", "fields": {"alpha": 1, "interactable": true,
//   "blocksRaycasts": true, "ignoreParentGroups": false}}

#include "platform/scene/Component.h"

namespace lotmerge::canvas {

class CanvasGroup : public scene::Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    // When set, the groups above this one do not apply to it or below.
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    void ReadFields(scene::FieldReader& f) override;

private:
    float _alpha = 1.0f;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace lotmerge::canvas
