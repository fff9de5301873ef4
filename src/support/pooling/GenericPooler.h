#pragma once
// The scene's pooler: one pool per template; elements come back when they decommission
// themselves.

#include <glm/vec3.hpp>
#include <map>
#include <memory>

#include "platform/scene/Component.h"
#include "support/pooling/GenericPool.h"

namespace lotmerge::Pooling {

class GenericPooler : public scene::Component {
public:
    // An element of the template, commissioned; null when the template's instances carry no
    // pooled component of type T (or cannot be built).
    template <typename T>
    T* TakeFromPool(const std::shared_ptr<const scene::Template>& tmpl) {
        IGenericPoolElement* element = TakeElement(tmpl);
        return element ? dynamic_cast<T*>(element) : nullptr;
    }
    IGenericPoolElement* TakeElement(const std::shared_ptr<const scene::Template>& tmpl);
    void ReturnToPool(IGenericPoolElement& element);
    void RemoveFromPool(IGenericPoolElement& element);
    void ForceDecommissionAll();
    // Makes the template's pool hold exactly `count` available instances.
    void SustainPool(const std::shared_ptr<const scene::Template>& tmpl, std::size_t count,
                     glm::vec3 position);
    void InitializeObjects(const std::shared_ptr<const scene::Template>& tmpl, std::size_t count,
                           glm::vec3 position, bool autoPool);

    GenericPool* FindPool(const scene::Template* tmpl) const;
    const std::map<const scene::Template*, std::unique_ptr<GenericPool>>& PoolerLibrary() const {
        return _poolerLibrary;
    }
    // In-use instances per template name (for the run report).
    std::map<std::string, std::size_t> InUseByTemplate() const;

protected:
    void Awake() override;
    void OnDestroy() override;
    virtual bool IsAutoPooler() const { return false; }

    std::map<const scene::Template*, std::unique_ptr<GenericPool>> _poolerLibrary;
    std::map<std::int32_t, GenericPool*> _hashReference;

private:
    GenericPool& InstantiatePool(const std::shared_ptr<const scene::Template>& tmpl);
    IGenericPoolElement* Clone(GenericPool& pool, bool active);
    static inline std::int32_t _nextIdentity = 1;  // unique over both poolers
};

}  // namespace lotmerge::Pooling
