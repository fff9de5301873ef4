#pragma once
// A rectangle of the canvas, placed in its parent's rectangle by anchors, a pivot, an anchored
// position and a size delta (canvas units; x right, y up).
//
//   anchorMin, anchorMax  corners of the anchor box as fractions (0..1) of the parent's rect
//   pivot                 the point of this rect (0..1) its position and scale refer to
//   anchoredPosition      the pivot's offset from the anchor reference point (the point of the
//                         anchor box at `pivot`)
//   sizeDelta             the rect's size minus the anchor box's size
//
// The anchored position is the authority: the canvas writes the object's local position from
// it at each layout, and a local position that something else changed (a mover, a world
// position set through the transform) is read back into it first. The object's local scale
// (x, y) scales the rect about its pivot; rotation is not used by the canvas.
//
// Template JSON: {"type": "RectTransform", "fields": {"anchorMin": [0, 1], "anchorMax": [1, 1],
//   "pivot": [0.5, 1], "anchoredPosition": [0, -20], "sizeDelta": [-40, 120]}}

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/scene/Component.h"

namespace lotmerge::canvas {

// An axis-aligned rectangle: lower-left corner and size.
struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 Max() const { return min + size; }
    glm::vec2 Center() const { return min + size * 0.5f; }
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

class RectTransform : public scene::Component {
public:
    glm::vec2 AnchorMin() const { return _anchorMin; }
    void SetAnchorMin(glm::vec2 a) { _anchorMin = a; }
    glm::vec2 AnchorMax() const { return _anchorMax; }
    void SetAnchorMax(glm::vec2 a) { _anchorMax = a; }
    glm::vec2 Pivot() const { return _pivot; }
    void SetPivot(glm::vec2 p) { _pivot = p; }

    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 SizeDelta() const { return _sizeDelta; }
    void SetSizeDelta(glm::vec2 size) { _sizeDelta = size; }

    // The rect's size in its own units: the parent's size times the anchor span plus the size
    // delta (the parent's as of now; a rect without a parent rect has its size delta).
    glm::vec2 Size() const;
    // Makes Size() equal `size` with the present anchors (changes the size delta only).
    void SetSizeWithCurrentAnchors(glm::vec2 size);
    // Lower-left corner relative to the lower-left anchor, upper-right relative to the upper-
    // right anchor. Setting one moves that edge only.
    glm::vec2 OffsetMin() const;
    void SetOffsetMin(glm::vec2 offset);
    glm::vec2 OffsetMax() const;
    void SetOffsetMax(glm::vec2 offset);

    // The rect in its own local space (origin at the pivot).
    Rect LocalRect() const;
    // The parent's rectangle component, or nullptr at the top of a canvas.
    RectTransform* ParentRect() const;

    // The rect in canvas space (canvas units, origin at the canvas centre) as of the last
    // layout of its canvas, and the accumulated scale of the same layout.
    Rect CanvasRect() const { return _canvasRect; }
    glm::vec2 CanvasScale() const { return _canvasScale; }

    void ReadFields(scene::FieldReader& f) override;

    // Layout's side: writes the local position from the anchored position (reading back a
    // change made through the transform first) and stores the results.
    void ApplyLayout(Rect canvasRect, glm::vec2 canvasScale);
    // The local position the anchored position gives inside the parent's present rect.
    glm::vec3 LocalPositionFor(glm::vec2 anchoredPosition) const;

private:
    glm::vec2 AnchorReference() const;  // in the parent's local space
    void SyncFromTransform() const;

    glm::vec2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f};
    mutable glm::vec2 _anchoredPosition{0.0f};
    glm::vec2 _sizeDelta{100.0f};
    mutable glm::vec3 _writtenLocal{0.0f};
    mutable bool _written = false;
    Rect _canvasRect;
    glm::vec2 _canvasScale{1.0f};
};

}  // namespace lotmerge::canvas
