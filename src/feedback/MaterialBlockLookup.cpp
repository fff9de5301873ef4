/*
 * Collects per-renderer property changes and applies them together. Each setter fetches the
 * renderer's stored block, changes one value, stores it and queues the entry; Flush then hands
 * each queued block to its renderer once. MaterialExtensions is separate: it writes to the
 * materials themselves, at once and without the queue.
 */
#include "feedback/MaterialBlockLookup.h"

#include "platform/engine/Engine.h"

namespace lotmerge::Visuals {

std::map<const render::Renderer*, MaterialBlockLookup::Entry>& MaterialBlockLookup::Lookup() {
    static std::map<const render::Renderer*, Entry> lookup;
    return lookup;
}

std::map<const render::Renderer*, MaterialBlockLookup::Entry*>& MaterialBlockLookup::InsertQueue() {
    static std::map<const render::Renderer*, Entry*> queue;
    return queue;
}

std::uint64_t MaterialBlockLookup::Init(engine::Engine& engine) {
    // Until this callback is registered, queued changes wait for a direct call to Flush.
    return engine.AddLoopCallback(engine::LoopPhase::LateUpdate, [] { Flush(); });
}

render::MaterialPropertyBlock MaterialBlockLookup::FetchBlock(render::Renderer& renderer) {
    auto it = Lookup().find(&renderer);
    // The key is a bare address, which a new renderer may reuse after an old one is destroyed. The
    // reference must still resolve to this renderer, otherwise it starts from an empty block and
    // not from the old one's values.
    if (it != Lookup().end() && it->second.renderer.Get() == &renderer) return it->second.block;
    return {};
}

void MaterialBlockLookup::Store(render::Renderer& renderer,
                                const render::MaterialPropertyBlock& block) {
    // Creates the entry or overwrites a stale one at the same address. Nodes of a std::map do not
    // move on insertion, so the pointer queued below stays valid; a container that relocates its
    // elements would break this.
    Entry& entry = Lookup()[&renderer];
    entry.renderer = scene::Ref<render::Renderer>(renderer);
    entry.block = block;
    // Keyed by renderer, so several changes before a flush leave one queue entry.
    InsertQueue()[&renderer] = &entry;
}

void MaterialBlockLookup::SetFloat(render::Renderer& renderer, std::int32_t shaderConst,
                                   float value) {
    // Starting from the stored block keeps earlier values: a SetFloat followed by a SetColor on
    // the same renderer flushes one block with both.
    render::MaterialPropertyBlock block = FetchBlock(renderer);
    block.SetFloat(shaderConst, value);
    Store(renderer, block);
}

void MaterialBlockLookup::SetColor(render::Renderer& renderer, std::int32_t shaderConst,
                                   render::Color color) {
    render::MaterialPropertyBlock block = FetchBlock(renderer);
    block.SetColor(shaderConst, color);
    Store(renderer, block);
}

void MaterialBlockLookup::SetFloat(const std::vector<render::Renderer*>& renderers,
                                   std::int32_t shaderConst, float value) {
    for (auto* r : renderers)
        if (r) SetFloat(*r, shaderConst, value);
}

void MaterialBlockLookup::SetColor(const std::vector<render::Renderer*>& renderers,
                                   std::int32_t shaderConst, render::Color color) {
    for (auto* r : renderers)
        if (r) SetColor(*r, shaderConst, color);
}

void MaterialBlockLookup::SetPropBlock(const std::vector<render::Renderer*>& renderers,
                                       const render::MaterialPropertyBlock& block) {
    // Goes straight to the renderer and is not stored. A later SetFloat or SetColor builds on the
    // stored block, without these values, and its flush sets that block instead.
    for (auto* r : renderers)
        if (r) r->SetPropertyBlock(block);
}

void MaterialBlockLookup::Flush() {
    auto& queue = InsertQueue();
    if (queue.empty()) return;
    for (auto& [key, entry] : queue) {
        // A renderer destroyed since it was queued has no target; its block is emptied, but the
        // entry stays in the lookup.
        if (render::Renderer* r = entry->renderer.Get())
            r->SetPropertyBlock(entry->block);
        else
            entry->block.Clear();
    }
    // Without this, old entries would be applied again on each flush.
    queue.clear();
}

void MaterialExtensions::SetInt(std::vector<render::Material*>& materials, std::int32_t id,
                                int value) {
    // Unlike the renderer lists above, these lists are not checked for null, so each pointer must
    // be valid.
    for (auto* m : materials)
        m->SetInt(id, value);
}

void MaterialExtensions::SetFloat(std::vector<render::Material*>& materials, std::int32_t id,
                                  float value) {
    for (auto* m : materials)
        m->SetFloat(id, value);
}

void MaterialExtensions::SetColor(std::vector<render::Material*>& materials, std::int32_t id,
                                  render::Color value) {
    for (auto* m : materials)
        m->SetColor(id, value);
}

void MaterialExtensions::Gather(const std::vector<render::Renderer*>& renderers,
                                std::vector<render::Material*>& out) {
    // Adds to the list without clearing it. The pointers refer to elements inside each renderer's
    // Materials, so gather again after that container changes.
    for (auto* r : renderers)
        for (auto& m : r->Materials)
            out.push_back(&m);
}

void MaterialExtensions::SetRenderQueue(std::vector<render::Material*>& materials, int queue) {
    for (auto* m : materials)
        m->RenderQueue = queue;
}

void MaterialExtensions::SetRenderQueue(const std::vector<render::Renderer*>& renderers,
                                        int queue) {
    // Reaches the materials through their renderers, so no Gather is needed first.
    for (auto* r : renderers)
        for (auto& m : r->Materials)
            m.RenderQueue = queue;
}

}  // namespace lotmerge::Visuals
