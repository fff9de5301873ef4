#pragma once
// The contract of every pooled scene-object component, and PoolElement, the common way to
// keep it: commission = activate the object (which creates its entity), decommission = if in
// use, deactivate it and hand it back to its pool; destruction drops it from the pool.

#include <cstdint>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Pooling {

class IGenericPoolElement {
public:
    virtual ~IGenericPoolElement() = default;
    // Identity number of the pool the element belongs to.
    virtual std::int32_t PoolRef() const = 0;
    virtual void SetPoolRef(std::int32_t pool) = 0;
    // The element is finished and may be reclaimed by the auto pooler.
    virtual bool IsAvailable() const = 0;
    virtual bool IsCommissioned() const = 0;
    virtual void SetCommissioned(bool value) = 0;
    virtual bool UsesAutoPool() const = 0;
    virtual void SetUsesAutoPool(bool value) = 0;
    virtual void Commission() = 0;
    virtual void Decommission() = 0;
    virtual scene::SceneObject& PooledObject() = 0;
};

// Elements that return only when they decommission themselves (IsAvailable false).
class PoolElement : public scene::Component, public IGenericPoolElement {
public:
    std::int32_t PoolRef() const override { return _poolRef; }
    void SetPoolRef(std::int32_t pool) override { _poolRef = pool; }
    bool IsAvailable() const override { return false; }
    bool IsCommissioned() const override { return _isCommissioned; }
    void SetCommissioned(bool value) override { _isCommissioned = value; }
    bool UsesAutoPool() const override { return _usesAutoPool; }
    void SetUsesAutoPool(bool value) override { _usesAutoPool = value; }
    void Commission() override;
    void Decommission() override;
    scene::SceneObject& PooledObject() override { return Object(); }

protected:
    void OnDestroy() override;

private:
    std::int32_t _poolRef = 0;
    bool _isCommissioned = false;
    bool _usesAutoPool = false;
};

}  // namespace lotmerge::Pooling
