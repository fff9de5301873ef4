#pragma once
// The pool of one template: the instances in use and those waiting for reuse (inactive).

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/scene/Template.h"
#include "support/pooling/IGenericPoolElement.h"
#include "support/update/UpdatableSet.h"

namespace lotmerge::Pooling {

class GenericPool {
public:
    GenericPool(std::shared_ptr<const scene::Template> tmpl, std::int32_t identity)
        : Template(std::move(tmpl)), _identity(identity) {}

    std::shared_ptr<const scene::Template> Template;
    UpdateSys::UpdatableSet<IGenericPoolElement> InUseElements;
    UpdateSys::UpdatableSet<IGenericPoolElement> AvailableElements;

    std::int32_t Identity() const { return _identity; }
    bool HasAvailableElements() const { return !AvailableElements.Empty(); }
    std::size_t AvailableElementsCount() const { return AvailableElements.Size(); }

    // Files a new element as in use under this pool.
    void AddToPool(IGenericPoolElement& element);
    void ReturnToPool(IGenericPoolElement& element);
    void RemoveFromPool(IGenericPoolElement& element);
    // Decommissions every element in use (those that return themselves become available).
    void ForceDecommissionAll();
    // Keeps `count` available elements and destroys the scene objects of the rest.
    void TrimTo(std::size_t count);

private:
    std::int32_t _identity;
    std::vector<IGenericPoolElement*> _elementBuffer;
};

}  // namespace lotmerge::Pooling
