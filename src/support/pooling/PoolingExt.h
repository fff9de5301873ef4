#pragma once
// One-line access to the scene's poolers for the rest of the game. The poolers and the
// pre-warmer register themselves when they are set up and unregister when destroyed.

#include <glm/vec3.hpp>
#include <memory>

#include "support/pooling/AutoPooler.h"
#include "support/pooling/GenericPooler.h"

namespace lotmerge::Pooling {

class PoolingPreWarmer;

class PoolingExt {
public:
    static GenericPooler* GenericPoolerInstance() { return _genericPooler; }
    static Pooling::AutoPooler* AutoPoolerInstance() { return _autoPooler; }
    static PoolingPreWarmer* PoolPreWarmer() { return _poolPreWarmer; }

    template <typename T>
    static T* Pool(const std::shared_ptr<const scene::Template>& tmpl) {
        return _genericPooler ? _genericPooler->TakeFromPool<T>(tmpl) : nullptr;
    }
    template <typename T>
    static T* AutoPool(const std::shared_ptr<const scene::Template>& tmpl) {
        return _autoPooler ? _autoPooler->TakeFromPool<T>(tmpl) : nullptr;
    }
    static void ReturnToPool(IGenericPoolElement& element);
    // Only while the pooler still exists (at shutdown it may be gone first).
    static void RemoveFromPool(IGenericPoolElement& element);
    static void ForceDecommissionAll();
    static void SustainPool(const std::shared_ptr<const scene::Template>& tmpl, std::size_t count,
                            glm::vec3 position);
    static void SustainAutoPool(const std::shared_ptr<const scene::Template>& tmpl,
                                std::size_t count, glm::vec3 position);

    static void UseForExtensions(GenericPooler* pooler);
    static void UseForExtensions(Pooling::AutoPooler* pooler);
    static void UseForExtensions(PoolingPreWarmer* preWarmer);
    // Called by the instances as they are destroyed.
    static void Forget(const void* instance);

private:
    static inline Pooling::AutoPooler* _autoPooler = nullptr;
    static inline GenericPooler* _genericPooler = nullptr;
    static inline PoolingPreWarmer* _poolPreWarmer = nullptr;
};

}  // namespace lotmerge::Pooling
