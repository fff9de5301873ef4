/*
 * Derives world values from local ones by walking up the parents, and turns world values given to
 * setters back into the parent's frame before storing them. Position goes through TransformPoint
 * and SetPosition through InverseTransformPoint; Rotation and SetRotation pair up in the same way.
 * Writes end in Store, which moves the change counter when the bits differ.
 */
#include "platform/scene/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/scene/EulerAngles.h"
#include "platform/scene/SafeDivide.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::scene {

namespace {

// The negated test also catches NaN, for which a plain len <= 1e-12f would be false. Zero, NaN and
// infinite lengths give the identity.
glm::quat Normalized(glm::quat q) {
    const float len = glm::length(q);
    if (!(len > 1e-12f) || !std::isfinite(len)) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    return q / len;
}

}  // namespace

Transform* Transform::Parent() const {
    SceneObject* parent = _object->Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

const LifeTokenPtr& Transform::LifeToken() const {
    return _object->LifeToken();
}

void Transform::SetLocalRotation(glm::quat rotation) {
    Store(_localRotation, Normalized(rotation));
}

glm::vec3 Transform::LocalEulerAngles() const {
    return ToEulerDegrees(_localRotation);
}

void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    Store(_localRotation, FromEulerDegrees(degrees));
}

glm::vec3 Transform::TransformPoint(glm::vec3 p) const {
    // Scale, then rotate, then translate, at this level first and at the root last. With scale 2
    // and position (1,0,0), unrotated, (1,0,0) becomes (3,0,0).
    for (const Transform* t = this; t; t = t->Parent())
        p = t->_localPosition + t->_localRotation * (t->_localScale * p);
    return p;
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 p) const {
    // Undo the chain root first: collect it, then walk it backwards.
    const Transform* chain[64];
    int depth = 0;
    for (const Transform* t = this; t; t = t->Parent()) {
        // Reached at the 65th transform; p is still the original point, as the loop below has not
        // run.
        if (depth == 64) {
            // Deeper than any real hierarchy: fall back to the matrix.
            return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
        }
        chain[depth++] = t;
    }
    for (int i = depth - 1; i >= 0; --i) {
        const Transform* t = chain[i];
        // Reverses TransformPoint step by step: with position 1 and scale 2, 3 becomes (3 - 1) / 2
        // = 1.
        p = SafeDivide(glm::inverse(t->_localRotation) * (p - t->_localPosition), t->_localScale);
    }
    return p;
}

glm::vec3 Transform::Position() const {
    const Transform* parent = Parent();
    // _localPosition is in the parent's frame, so this transform's own rotation and scale play no
    // part.
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(glm::vec3 position) {
    const Transform* parent = Parent();
    Store(_localPosition, parent ? parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const {
    glm::quat q = _localRotation;
    for (const Transform* t = Parent(); t; t = t->Parent())
        q = t->_localRotation * q;
    return q;
}

void Transform::SetRotation(glm::quat rotation) {
    const Transform* parent = Parent();
    rotation = Normalized(rotation);
    // World rotation is parent * local, hence local = inverse(parent) * world; the product is
    // normalised again against rounding drift.
    Store(_localRotation,
          parent ? Normalized(glm::inverse(parent->Rotation()) * rotation) : rotation);
}

void Transform::SetPositionAndRotation(glm::vec3 position, glm::quat rotation) {
    // The order is free, since a position depends on the parents and not on this rotation.
    SetPosition(position);
    SetRotation(rotation);
}

glm::vec3 Transform::EulerAngles() const {
    return ToEulerDegrees(Rotation());
}

void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(FromEulerDegrees(degrees));
}

glm::vec3 Transform::LossyScale() const {
    glm::vec3 s = _localScale;
    for (const Transform* t = Parent(); t; t = t->Parent())
        s *= t->_localScale;
    return s;
}

glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0.0f, 0.0f, 1.0f);
}

glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1.0f, 0.0f, 0.0f);
}

glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0.0f, 1.0f, 0.0f);
}

glm::vec3 Transform::TransformDirection(glm::vec3 d) const {
    return Rotation() * d;
}

glm::vec3 Transform::InverseTransformDirection(glm::vec3 d) const {
    return glm::inverse(Rotation()) * d;
}

glm::vec3 Transform::TransformVector(glm::vec3 v) const {
    for (const Transform* t = this; t; t = t->Parent())
        v = t->_localRotation * (t->_localScale * v);
    return v;
}

glm::mat4 Transform::LocalMatrix() const {
    // Builds translation * rotation * scale, so a point meets them in the same order as in
    // TransformPoint.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), _localPosition);
    m *= glm::mat4_cast(_localRotation);
    return glm::scale(m, _localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const {
    glm::mat4 m = LocalMatrix();
    for (const Transform* t = Parent(); t; t = t->Parent())
        m = t->LocalMatrix() * m;
    return m;
}

glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space space) {
    const glm::quat turn = FromEulerDegrees(eulerDegrees);
    // A turn multiplied on the right acts in the object's own axes, one on the left in world axes.
    if (space == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::Rotate(glm::vec3 axis, float degrees, Space space) {
    // A zero or NaN axis gives no direction to turn about, so nothing changes.
    if (!(glm::length(axis) > 0.0f)) return;
    const glm::quat turn = AngleAxisDegrees(degrees, axis);
    if (space == Space::Self)
        SetLocalRotation(_localRotation * turn);
    else
        SetRotation(turn * Rotation());
}

void Transform::Translate(glm::vec3 offset, Space space) {
    // Rotated but not scaled: an offset of 1 moves 1 world unit even on an object scaled by 2.
    if (space == Space::Self) offset = TransformDirection(offset);
    SetPosition(Position() + offset);
}

}  // namespace lotmerge::scene
