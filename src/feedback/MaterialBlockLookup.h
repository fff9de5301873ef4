#pragma once
// Batches per-renderer property blocks and applies them once per frame (several changes to
// one renderer in a frame are applied once), and sets properties over lists of materials.

#include <cstdint>
#include <map>
#include <vector>

#include "platform/render/Render.h"
#include "platform/scene/Ref.h"

namespace lotmerge::engine {
class Engine;
}

namespace lotmerge::Visuals {

class MaterialBlockLookup {
public:
    // Starts the once-per-frame flush on `engine`'s late update, after the callbacks added
    // before it; returns the callback's id, for its owner to remove at shut-down.
    static std::uint64_t Init(engine::Engine& engine);
    static render::MaterialPropertyBlock FetchBlock(render::Renderer& renderer);
    static void SetFloat(render::Renderer& renderer, std::int32_t shaderConst, float value);
    static void SetColor(render::Renderer& renderer, std::int32_t shaderConst, render::Color color);
    static void SetFloat(const std::vector<render::Renderer*>& renderers, std::int32_t shaderConst,
                         float value);
    static void SetColor(const std::vector<render::Renderer*>& renderers, std::int32_t shaderConst,
                         render::Color color);
    static void SetPropBlock(const std::vector<render::Renderer*>& renderers,
                             const render::MaterialPropertyBlock& block);
    // Applies the queued blocks; a destroyed renderer's block is cleared instead.
    static void Flush();
    static std::size_t QueuedCount() { return InsertQueue().size(); }

private:
    struct Entry {
        scene::Ref<render::Renderer> renderer;
        render::MaterialPropertyBlock block;
    };
    static std::map<const render::Renderer*, Entry>& Lookup();
    static std::map<const render::Renderer*, Entry*>& InsertQueue();
    static void Store(render::Renderer& renderer, const render::MaterialPropertyBlock& block);
};

class MaterialExtensions {
public:
    static void SetInt(std::vector<render::Material*>& materials, std::int32_t id, int value);
    static void SetFloat(std::vector<render::Material*>& materials, std::int32_t id, float value);
    static void SetColor(std::vector<render::Material*>& materials, std::int32_t id,
                         render::Color value);
    // Appends every renderer's own materials, in renderer order and slot order.
    static void Gather(const std::vector<render::Renderer*>& renderers,
                       std::vector<render::Material*>& out);
    static void SetRenderQueue(std::vector<render::Material*>& materials, int queue);
    static void SetRenderQueue(const std::vector<render::Renderer*>& renderers, int queue);
};

}  // namespace lotmerge::Visuals
