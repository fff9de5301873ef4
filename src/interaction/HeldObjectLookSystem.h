#pragma once
// How the held object and its partners look, never where they are. The held car or building
// is drawn lifted in (it rises from its resting pose over LiftSeconds to HoverHeight above
// where the drag holds it, so its shadow falls clear of it) and highlighted; every equal
// partner it could merge with glows, more the closer the held object
// comes, pulsing, from GlowReachFactor merge radii in to the merge radius. An object let go
// without a merge is drawn gliding from where it was held back to its resting pose over
// GlideSeconds. All of it goes through the renderers' draw offsets and the highlight property,
// so positions, colliders, spots and picks are exactly those of the drag and merge rules.

#include <vector>

#include <glm/vec3.hpp>

#include "platform/ecs/System.h"
#include "platform/render/Render.h"
#include "platform/scene/Ref.h"

namespace lotmerge::Merging {

class MergeBehaviour;

class HeldObjectLookSystem : public ecs::SystemBase {
public:
    static constexpr float kLiftSeconds = 0.12f;
    static constexpr float kHoverHeight = 0.8f;
    static constexpr float kGlideSeconds = 0.25f;
    static constexpr float kGlowReachFactor = 3.0f;
    static constexpr float kHeldHighlight = 0.3f;
    static constexpr render::Color kHeldTint{1.0f, 1.0f, 0.95f, 1.0f};
    static constexpr render::Color kGlowTint{1.0f, 0.82f, 0.25f, 1.0f};

    static void Declare(ecs::SystemDeclaration& d);

    // Offset still to travel: `from` at elapsed 0, eased out to nothing at `seconds`.
    static glm::vec3 EasedOffset(glm::vec3 from, float elapsed, float seconds);
    // Glow strength in 0..1 for a partner `distance` away (ground plane) when merges happen
    // within `mergeRadius`: 0 from the reach out, 1 within the merge radius.
    static float GlowStrength(float distance, float mergeRadius);

    // Where `object` is drawn displaced from its transform (zero when it is not animated).
    glm::vec3 DrawOffsetOf(const MergeBehaviour& object) const;
    // The glow strength of a partner of the held object (0 when it does not glow).
    float GlowOf(const MergeBehaviour& object) const;
    bool IsHighlighted(const MergeBehaviour& object) const { return _held.Get() == &object; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    using Renderers = std::vector<scene::Ref<render::Renderer>>;
    // Each entry keeps the renderers it changed, so a model swapped out meanwhile (back to its
    // pool) is still put right.
    struct Motion {
        scene::Ref<MergeBehaviour> object;
        Renderers renderers;
        glm::vec3 from{0.0f};
        float elapsed = 0.0f;
        float seconds = 0.0f;
    };
    struct Glow {
        scene::Ref<MergeBehaviour> object;
        Renderers renderers;
        float strength = 0.0f;
    };

    // Ends the glide of `object`, if any, with its renderers back on its transform.
    void StopMotionOf(const MergeBehaviour& object);
    void Release(MergeBehaviour& object);
    void UpdateGlows(MergeBehaviour* held);
    static Renderers RenderersOf(const MergeBehaviour& object);
    static void Paint(const Renderers& renderers, render::Color tint, float amount);
    static void Shift(const Renderers& renderers, glm::vec3 offset);

    scene::Ref<MergeBehaviour> _held;
    Renderers _heldRenderers;
    glm::vec3 _liftFrom{0.0f};
    float _liftElapsed = 0.0f;
    glm::vec3 _heldDrawnAt{0.0f};
    std::vector<Motion> _motions;
    std::vector<Glow> _glows;
    float _clock = 0.0f;
    ecs::EntityQuery _partnerQuery;
};

}  // namespace lotmerge::Merging
