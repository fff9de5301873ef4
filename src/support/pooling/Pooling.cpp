// The object pools: elements, pools, the generic and auto poolers, the facade, the pre-warmer.
#include <algorithm>
#include <exception>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/Scene.h"
#include "support/pooling/PoolingExt.h"
#include "support/pooling/PoolingPreWarmer.h"
#include "support/pooling/TemplateLibrary.h"

namespace lotmerge::Pooling {

// ---- element ----

void PoolElement::Commission() {
    Object().SetActive(true);
}

void PoolElement::Decommission() {
    // Ends here for an element already handed back, since GenericPool::ReturnToPool clears the
    // flag; without this a second call would file it again.
    if (!_isCommissioned) return;
    Object().SetActive(false);
    PoolingExt::ReturnToPool(*this);
}

void PoolElement::OnDestroy() {
    // The pool holds bare pointers, so a destroyed element has to leave both sets.
    PoolingExt::RemoveFromPool(*this);
}

// ---- pool ----

void GenericPool::AddToPool(IGenericPoolElement& element) {
    // The identity is how a later return or removal finds this pool again through _hashReference.
    element.SetPoolRef(_identity);
    InUseElements.Insert(&element);
}

void GenericPool::ReturnToPool(IGenericPoolElement& element) {
    AvailableElements.Insert(&element);
    InUseElements.Erase(&element);
    element.SetCommissioned(false);
}

void GenericPool::RemoveFromPool(IGenericPoolElement& element) {
    AvailableElements.Erase(&element);
    InUseElements.Erase(&element);
}

void GenericPool::ForceDecommissionAll() {
    // A copy is walked because an element that returns itself is erased from InUseElements during
    // the loop. The Clear afterwards drops those that did not hand themselves back.
    _elementBuffer = InUseElements.Items();
    for (IGenericPoolElement* e : _elementBuffer)
        e->Decommission();
    InUseElements.Clear();
    _elementBuffer.clear();
}

void GenericPool::TrimTo(std::size_t count) {
    if (count < 1) return;
    _elementBuffer = AvailableElements.Items();
    // With 5 available and a count of 3, the elements at 3 and 4 are destroyed. The copy keeps the
    // indices steady while RemoveFromPool shrinks the set.
    for (std::size_t i = count; i < _elementBuffer.size(); ++i) {
        IGenericPoolElement* e = _elementBuffer[i];
        // The element leaves the sets before its object is destroyed, so the pool keeps no pointer
        // to it.
        RemoveFromPool(*e);
        scene::SceneObject& object = e->PooledObject();
        if (scene::Scene* s = object.GetScene()) s->DestroyImmediate(object);
    }
    _elementBuffer.clear();
}

// ---- generic pooler ----

void GenericPooler::Awake() {
    // Also serves AutoPooler, which does not override Awake; the facade tells the two kinds apart
    // with a dynamic_cast.
    PoolingExt::UseForExtensions(this);
}

void GenericPooler::OnDestroy() {
    PoolingExt::Forget(this);
}

GenericPool& GenericPooler::InstantiatePool(const std::shared_ptr<const scene::Template>& tmpl) {
    // The library owns the pool and _hashReference only points to it, by identity. Identities
    // start at 1, so an element still holding PoolElement's default of 0 matches no pool. The
    // pool's shared pointer to the template keeps the raw key address from being reused.
    auto pool = std::make_unique<GenericPool>(tmpl, _nextIdentity++);
    GenericPool& ref = *pool;
    _hashReference[ref.Identity()] = &ref;
    _poolerLibrary[tmpl.get()] = std::move(pool);
    return ref;
}

GenericPool* GenericPooler::FindPool(const scene::Template* tmpl) const {
    auto it = _poolerLibrary.find(tmpl);
    return it == _poolerLibrary.end() ? nullptr : it->second.get();
}

// Builds one instance and gives null on failure: no scene, a template that throws while building,
// or no pooled component found through the root, in which case the new object is destroyed again.
// The caller must file the element in a pool.
IGenericPoolElement* GenericPooler::Clone(GenericPool& pool, bool active) {
    scene::Scene* s = GetScene();
    if (!s) return nullptr;
    scene::SceneObject* root = nullptr;
    try {
        root = &s->Instantiate(*pool.Template);
    } catch (const std::exception& ex) {
        log::Error("{}:: cannot build {}: {}", Object().Name(), pool.Template->Describe(),
                   ex.what());
        return nullptr;
    }
    if (!active) root->SetActive(false);
    IGenericPoolElement* element = root->GetComponent<IGenericPoolElement>();
    if (!element) {
        log::Error("{}:: {} has no pooled component", Object().Name(), pool.Template->Describe());
        s->DestroyImmediate(*root);
    }
    return element;
}

IGenericPoolElement* GenericPooler::TakeElement(
    const std::shared_ptr<const scene::Template>& tmpl) {
    if (!tmpl) return nullptr;
    GenericPool* pool = FindPool(tmpl.get());
    if (!pool) pool = &InstantiatePool(tmpl);
    IGenericPoolElement* element = nullptr;
    if (pool->HasAvailableElements()) {
        element = pool->AvailableElements.Items().front();
        pool->AvailableElements.Erase(element);
        pool->InUseElements.Insert(element);
    } else {
        element = Clone(*pool, true);
        if (!element) return nullptr;
        pool->AddToPool(*element);
        // The flag sends later returns and removals through PoolingExt to the auto pooler; without
        // it they would go to the generic one, which does not know this pool's identity.
        if (IsAutoPooler()) element->SetUsesAutoPool(true);
    }
    // The flag goes up before activation, so an element that decommissions itself while being
    // activated passes the check in Decommission.
    element->SetCommissioned(true);
    element->Commission();
    return element;
}

void GenericPooler::ReturnToPool(IGenericPoolElement& element) {
    auto it = _hashReference.find(element.PoolRef());
    // An element whose identity names none of this pooler's pools is left alone.
    if (it != _hashReference.end()) it->second->ReturnToPool(element);
}

void GenericPooler::RemoveFromPool(IGenericPoolElement& element) {
    auto it = _hashReference.find(element.PoolRef());
    if (it != _hashReference.end()) it->second->RemoveFromPool(element);
}

void GenericPooler::ForceDecommissionAll() {
    for (auto& [tmpl, pool] : _poolerLibrary)
        pool->ForceDecommissionAll();
}

void GenericPooler::InitializeObjects(const std::shared_ptr<const scene::Template>& tmpl,
                                      std::size_t count, glm::vec3 position, bool autoPool) {
    if (!tmpl) return;
    GenericPool* pool = FindPool(tmpl.get());
    if (!pool) pool = &InstantiatePool(tmpl);
    for (std::size_t i = 0; i < count; ++i) {
        IGenericPoolElement* element = Clone(*pool, false);
        // The first failed clone ends the run, so the pool may end up with fewer than count new
        // elements.
        if (!element) return;
        element->PooledObject().GetTransform().SetPosition(position);
        element->SetCommissioned(false);
        element->SetUsesAutoPool(autoPool);
        // The identity has to be set before the return, which looks the pool up by it. The
        // autoPool flag decides which pooler the facade asks, so it must match the pooler this
        // runs on.
        element->SetPoolRef(pool->Identity());
        PoolingExt::ReturnToPool(*element);
    }
}

void GenericPooler::SustainPool(const std::shared_ptr<const scene::Template>& tmpl,
                                std::size_t count, glm::vec3 position) {
    if (!tmpl) return;
    GenericPool* pool = FindPool(tmpl.get());
    if (!pool) {
        InitializeObjects(tmpl, count, position, IsAutoPooler());
        return;
    }
    // Elements in use are not counted. With 3 available, a count of 5 builds 2 more; with 7, it
    // trims 2.
    const std::size_t have = pool->AvailableElementsCount();
    if (have > count)
        pool->TrimTo(count);
    else if (have < count)
        InitializeObjects(tmpl, count - have, position, IsAutoPooler());
}

std::map<std::string, std::size_t> GenericPooler::InUseByTemplate() const {
    std::map<std::string, std::size_t> out;
    // Pools are keyed by template address, so two templates may share a name; their counts are
    // then added up.
    for (const auto& [tmpl, pool] : _poolerLibrary)
        out[tmpl->Name()] += pool->InUseElements.Size();
    return out;
}

// ---- auto pooler ----

void AutoPooler::ReadFields(scene::FieldReader& fields) {
    fields.Read("moveBackToPoolEachX", MoveBackToPoolEachX);
    std::string audioObject;
    if (fields.Read("audioObjectTemplate", audioObject)) {
        AudioObjectTemplate = Templates::TemplateLibrary::Global().Get(audioObject);
        if (!AudioObjectTemplate)
            fields.Fail("audioObjectTemplate", "names a template that cannot be loaded");
    }
    fields.Read("audioObjectLimit", AudioObjectLimit);
    if (AudioObjectLimit < 1 || AudioObjectLimit > 256)
        fields.Fail("audioObjectLimit", "must be 1..256");
}

void AutoPooler::Start() {
    if (engine::Engine* engine = engine::Engine::Current()) {
        // The callback captures this, so OnDestroy has to remove it or it would run on a destroyed
        // pooler. A hook of 0 means none was added.
        _fixedHook = engine->AddLoopCallback(engine::LoopPhase::FixedUpdate, [this, engine] {
            FixedStep(engine->FixedDeltaTime());
        });
    }
}

void AutoPooler::OnDestroy() {
    if (_fixedHook)
        if (engine::Engine* engine = engine::Engine::Current())
            engine->RemoveLoopCallback(_fixedHook);
    _fixedHook = 0;
    GenericPooler::OnDestroy();
}

void AutoPooler::FixedStep(float fixedDeltaTime) {
    if (_ended) return;
    if (!Object().ActiveInHierarchy()) {
        // The sweeping loop ends for good once the pooler is found inactive.
        _ended = true;
        return;
    }
    _timer += fixedDeltaTime;
    // With steps of 0.02 s and the default of 5 s, a sweep comes about every 250 steps. The timer
    // restarts from zero, so any overshoot is not carried over.
    if (_timer >= MoveBackToPoolEachX) {
        Sweep();
        _timer = 0.0f;
    }
}

void AutoPooler::Sweep() {
    try {
        // Finished elements are gathered first because decommissioning changes InUseElements,
        // which must not happen while it is being walked.
        for (auto& [tmpl, pool] : _poolerLibrary)
            for (IGenericPoolElement* e : pool->InUseElements.Items())
                if (e->IsAvailable()) _cache.push_back(e);
        for (IGenericPoolElement* e : _cache)
            e->Decommission();
    } catch (const std::exception& ex) {
        // A throw skips the rest of the batch; those elements stay in use and can be picked up by
        // a later sweep.
        log::Error("{} Internal object error thrown: {}", Object().Name(), ex.what());
    }
    _cache.clear();
}

// ---- facade ----

void PoolingExt::ReturnToPool(IGenericPoolElement& element) {
    // The element's own flag picks the pooler. If that pooler is not registered, the call does
    // nothing and the element stays as it is.
    if (element.UsesAutoPool()) {
        if (_autoPooler) _autoPooler->ReturnToPool(element);
    } else if (_genericPooler) {
        _genericPooler->ReturnToPool(element);
    }
}

void PoolingExt::RemoveFromPool(IGenericPoolElement& element) {
    if (element.UsesAutoPool()) {
        if (_autoPooler) _autoPooler->RemoveFromPool(element);
    } else if (_genericPooler) {
        _genericPooler->RemoveFromPool(element);
    }
}

void PoolingExt::ForceDecommissionAll() {
    if (_genericPooler) _genericPooler->ForceDecommissionAll();
    if (_autoPooler) _autoPooler->ForceDecommissionAll();
}

void PoolingExt::SustainPool(const std::shared_ptr<const scene::Template>& tmpl, std::size_t count,
                             glm::vec3 position) {
    if (_genericPooler) _genericPooler->SustainPool(tmpl, count, position);
}

void PoolingExt::SustainAutoPool(const std::shared_ptr<const scene::Template>& tmpl,
                                 std::size_t count, glm::vec3 position) {
    if (_autoPooler) _autoPooler->SustainPool(tmpl, count, position);
}

void PoolingExt::UseForExtensions(GenericPooler* pooler) {
    if (auto* autoPooler = dynamic_cast<Pooling::AutoPooler*>(pooler))
        _autoPooler = autoPooler;
    else
        _genericPooler = pooler;
}

void PoolingExt::UseForExtensions(Pooling::AutoPooler* pooler) {
    _autoPooler = pooler;
}

void PoolingExt::UseForExtensions(PoolingPreWarmer* preWarmer) {
    _poolPreWarmer = preWarmer;
}

void PoolingExt::Forget(const void* instance) {
    // Comparing addresses means a pooler that has been replaced clears nothing when it goes, so
    // the newer one stays registered.
    if (_autoPooler == instance) _autoPooler = nullptr;
    if (_genericPooler == instance) _genericPooler = nullptr;
    if (_poolPreWarmer == instance) _poolPreWarmer = nullptr;
}

// ---- pre-warmer ----

void PoolingPreWarmer::ReadFields(scene::FieldReader& fields) {
    fields.Read("initializeAtPos", InitializeAtPos);
    const nlohmann::json* list = fields.Raw("cookObjects");
    if (!list) return;
    if (!list->is_array()) fields.Fail("cookObjects", "must be an array");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto& entry = (*list)[i];
        const std::string at = "cookObjects[" + std::to_string(i) + "]";
        if (!entry.is_object() || !entry.contains("template") || !entry["template"].is_string())
            fields.Fail(at, "must be an object with a \"template\" path");
        PoolData data;
        data.Template =
            Templates::TemplateLibrary::Global().Get(entry["template"].get<std::string>());
        if (!data.Template) fields.Fail(at, "names a template that cannot be loaded");
        if (entry.contains("count")) {
            if (!entry["count"].is_number_integer() || entry["count"].get<int>() < 0)
                fields.Fail(at, "\"count\" must be a whole number, 0 or more");
            data.NumberOfObjects = entry["count"].get<std::int32_t>();
        }
        // A missing poolType means GenericPooler, whereas an entry with None is kept but not
        // pre-built by Start.
        const std::string type = entry.value("poolType", std::string("GenericPooler"));
        if (type == "None")
            data.PoolType = PoolType::None;
        else if (type == "GenericPooler")
            data.PoolType = PoolType::GenericPooler;
        else if (type == "AutoPooler")
            data.PoolType = PoolType::AutoPooler;
        else
            fields.Fail(at, "\"poolType\" must be one of None, GenericPooler, AutoPooler");
        _cookObjects.push_back(std::move(data));
    }
}

void PoolingPreWarmer::Awake() {
    PoolingExt::UseForExtensions(this);
    for (const PoolData& data : _cookObjects) {
        if (_lookup.contains(data.Template.get())) {
            log::Warning("PoolerPreWarmer:: Duplicate of prefab {}. Only first one will be used",
                         data.Template ? data.Template->Name() : std::string("<none>"));
            continue;
        }
        // _lookup points into _cookObjects, so that list must not change after this.
        _lookup.emplace(data.Template.get(), &data);
    }
}

void PoolingPreWarmer::Start() {
    // The poolers must have registered themselves in Awake before this runs, since the facade's
    // Sustain calls do nothing without one.
    for (const PoolData& data : _cookObjects) {
        auto it = _lookup.find(data.Template.get());
        // For two entries of one template with counts of 10 and then 20, only the 10 are asked
        // for.
        if (it == _lookup.end() || it->second != &data) continue;  // not the first entry
        const auto count = static_cast<std::size_t>(std::max(data.NumberOfObjects, 0));
        if (data.PoolType == PoolType::AutoPooler)
            PoolingExt::SustainAutoPool(data.Template, count, InitializeAtPos);
        else if (data.PoolType == PoolType::GenericPooler)
            PoolingExt::SustainPool(data.Template, count, InitializeAtPos);
    }
}

void PoolingPreWarmer::OnDestroy() {
    PoolingExt::Forget(this);
}

}  // namespace lotmerge::Pooling

LOTMERGE_REGISTER_COMPONENT(lotmerge::Pooling::GenericPooler, "GenericPooler");
LOTMERGE_REGISTER_COMPONENT(lotmerge::Pooling::AutoPooler, "AutoPooler");
LOTMERGE_REGISTER_COMPONENT(lotmerge::Pooling::PoolingPreWarmer, "PoolingPreWarmer");
LOTMERGE_REGISTER_COMPONENT(lotmerge::Pooling::PoolElement, "PoolElement");
