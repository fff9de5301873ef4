/*
 * Works out a rect's size and position from its parent's. Size is the parent's size times the
 * anchor span plus _sizeDelta, computed up the parent chain on each call. Position is an offset
 * from an anchor reference point, and is written to the object's Transform as a local position.
 * Both can be changed from outside, so SyncFromTransform reconciles them before the anchored
 * position is read or a layout is applied.
 */
#include "platform/canvas/RectTransform.h"

#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace lotmerge::canvas {

RectTransform* RectTransform::ParentRect() const {
    scene::SceneObject* parent = Object().Parent();
    return parent ? parent->GetComponentCached<RectTransform>() : nullptr;
}

// With a parent 200 wide, anchors 0.25 to 0.75 and a size delta of 10, the width is 200 * 0.5 + 10
// = 110. Equal anchors leave just the size delta.
glm::vec2 RectTransform::Size() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return _sizeDelta;
    return parent->Size() * (_anchorMax - _anchorMin) + _sizeDelta;
}

Rect RectTransform::LocalRect() const {
    const glm::vec2 size = Size();
    return Rect{-_pivot * size, size};
}

glm::vec2 RectTransform::AnchorReference() const {
    const RectTransform* parent = ParentRect();
    if (!parent) return glm::vec2(0.0f);
    const Rect p = parent->LocalRect();
    return p.min + p.size * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

glm::vec3 RectTransform::LocalPositionFor(glm::vec2 anchoredPosition) const {
    const glm::vec2 xy = AnchorReference() + anchoredPosition;
    return {xy.x, xy.y, GetTransform().LocalPosition().z};
}

// If the transform moved since the last write, its position wins and the anchored position is
// derived from it. Otherwise the anchored position wins and the local position is recomputed,
// which lets the rect follow a parent that changed size. Before the first write the stored
// anchored position wins.
void RectTransform::SyncFromTransform() const {
    const glm::vec3 local = GetTransform().LocalPosition();
    // A local position that differs from the one written last was set through the transform.
    if (_written && local != _writtenLocal)
        _anchoredPosition = glm::vec2(local) - AnchorReference();
    _writtenLocal = LocalPositionFor(_anchoredPosition);
    _written = true;
    if (_writtenLocal != local) GetTransform().SetLocalPosition(_writtenLocal);
}

glm::vec2 RectTransform::AnchoredPosition() const {
    SyncFromTransform();
    return _anchoredPosition;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    _anchoredPosition = position;
    _writtenLocal = LocalPositionFor(position);
    _written = true;
    GetTransform().SetLocalPosition(_writtenLocal);
}

// Solves Size() for the size delta: with a span of 100, a wanted width of 150 stores 50.
void RectTransform::SetSizeWithCurrentAnchors(glm::vec2 size) {
    const RectTransform* parent = ParentRect();
    const glm::vec2 span = parent ? parent->Size() * (_anchorMax - _anchorMin) : glm::vec2(0.0f);
    _sizeDelta = size - span;
}

glm::vec2 RectTransform::OffsetMin() const {
    return AnchoredPosition() - _sizeDelta * _pivot;
}

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + _sizeDelta * (glm::vec2(1.0f) - _pivot);
}

// Moves the min edge and keeps the max edge in place. With pivot 0.5, size delta 100 and position
// 0, setting -70 gives a change of -20, size delta 120 and position -10, so the max offset stays
// 50. The change must be taken first, because OffsetMin reads _sizeDelta.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
    const glm::vec2 change = offset - OffsetMin();
    _sizeDelta -= change;
    SetAnchoredPosition(AnchoredPosition() + change * (glm::vec2(1.0f) - _pivot));
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    const glm::vec2 change = offset - OffsetMax();
    _sizeDelta += change;
    SetAnchoredPosition(AnchoredPosition() + change * _pivot);
}

void RectTransform::ApplyLayout(Rect canvasRect, glm::vec2 canvasScale) {
    SyncFromTransform();
    _canvasRect = canvasRect;
    _canvasScale = canvasScale;
}

void RectTransform::ReadFields(scene::FieldReader& f) {
    f.Read("anchorMin", _anchorMin);
    f.Read("anchorMax", _anchorMax);
    f.Read("pivot", _pivot);
    f.Read("anchoredPosition", _anchoredPosition);
    f.Read("sizeDelta", _sizeDelta);
}

}  // namespace lotmerge::canvas
