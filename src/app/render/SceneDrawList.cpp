/*
 * Translates scene components into the renderer's own terms. AddSceneRenderers walks the renderers
 * and gives each primitive a kind, a world matrix and a colour; PrimitiveMatrix builds that matrix
 * by stretching a unit mesh to the primitive's size. UseSceneCamera separately fills in the view
 * and the clear colour.
 */
#include "app/render/SceneDrawList.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/render/Render.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::app::gfx {

namespace {

PrimitiveKind KindOf(lotmerge::render::Shape shape) {
    switch (shape) {
        case lotmerge::render::Shape::Box:
            return PrimitiveKind::Box;
        case lotmerge::render::Shape::Cylinder:
            return PrimitiveKind::Cylinder;
        case lotmerge::render::Shape::Sphere:
            return PrimitiveKind::Sphere;
        case lotmerge::render::Shape::Quad:
            return PrimitiveKind::Quad;
    }
    // Reached just for a value outside the enumeration, which is drawn as a box.
    return PrimitiveKind::Box;
}

// Shapes that are round take one diameter for several axes and ignore the rest: a cylinder of size
// (2, 5, 9) scales by (2, 5, 2).
glm::vec3 UnitScale(const lotmerge::render::Primitive& p) {
    switch (p.shape) {
        case lotmerge::render::Shape::Cylinder:
            return {p.size.x, p.size.y, p.size.x};
        case lotmerge::render::Shape::Sphere:
            return glm::vec3(p.size.x);
        case lotmerge::render::Shape::Quad:
            // A quad is flat, so its size.y is ignored. Using 1 keeps a size.y of 0 from making
            // the matrix singular, which the renderer has to invert for the normals.
            return {p.size.x, 1.0f, p.size.z};
        case lotmerge::render::Shape::Box:
            break;
    }
    return p.size;
}

}  // namespace

glm::mat4 PrimitiveMatrix(const glm::mat4& objectToWorld, const lotmerge::render::Primitive& p) {
    // Read from the right: the mesh is scaled, rotated, moved by the offset and then carried along
    // by the object, so the offset turns and scales with the object.
    return glm::scale(glm::translate(objectToWorld, p.offset) * glm::mat4_cast(p.rotation),
                      UnitScale(p));
}

void AddSceneRenderers(const scene::Scene& scene, DrawList& list) {
    for (const auto* renderer : scene.FindObjectsOfType<lotmerge::render::Renderer>()) {
        if (!renderer->IsActiveAndEnabled()) continue;
        glm::mat4 toWorld = renderer->GetTransform().LocalToWorldMatrix();
        // Column 3 holds the translation, so DrawOffset shifts in world axes, whatever the
        // object's rotation or scale.
        toWorld[3] += glm::vec4(renderer->DrawOffset, 0.0f);
        for (const lotmerge::render::Primitive& p : renderer->Primitives) {
            const lotmerge::render::Color c = renderer->EffectiveColor(p);
            list.Add(KindOf(p.shape), PrimitiveMatrix(toWorld, p), {c.r, c.g, c.b, c.a});
        }
    }
}

void UseSceneCamera(const lotmerge::render::Camera& camera, DrawList& list) {
    list.camera.position = camera.GetTransform().Position();
    list.camera.rotation = camera.GetTransform().Rotation();
    list.camera.verticalFovDegrees = camera.FieldOfView;
    list.camera.nearPlane = camera.NearClip;
    list.camera.farPlane = camera.FarClip;
    list.clearColour = {camera.Background.r, camera.Background.g, camera.Background.b, 1.0f};
}

}  // namespace lotmerge::app::gfx
