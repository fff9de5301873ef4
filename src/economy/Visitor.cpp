/*
 * Gives a pooled scene object a new identity each time an entity is set up for it. Reading the
 * fields resolves the record ids to pointers and pairs them with looks by index. Each setup then
 * draws one index, which selects both the visible look and the record that fills in the entity.
 * Field reading therefore has to come first, and content must be loaded by then.
 */
#include "economy/Visitor.h"

#include <string>

#include "content/ContentSet.h"
#include "content/LoadedContent.h"
#include "content/records/VisitorData.h"
#include "frame/components/Transforms.h"
#include "platform/random/Random.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::Visitors {

void Visitor::ReadFields(scene::FieldReader& fields) {
    Pooling::PoolElement::ReadFields(fields);
    std::vector<std::string> ids;
    fields.Read("visitorKinds", ids);
    fields.Read("looks", _looks);
    fields.Read("entityBehaviour", _entityBehaviour.Authored());
    if (ids.empty()) fields.Fail("visitorKinds", "must name at least one visitor record");
    // ChooseKind uses one index for both lists, so their lengths must match.
    if (_looks.size() != ids.size())
        fields.Fail("looks", "must give one look per visitor kind (" + std::to_string(ids.size()) +
                                 "), got " + std::to_string(_looks.size()));
    const Content::ContentSet* content = Content::LoadedContent::Current();
    if (!content) fields.Fail("visitorKinds", "names visitor records, but no content is loaded");
    // Cleared first, so that reading the fields again does not append to the earlier kinds.
    _kinds.clear();
    for (const std::string& id : ids) {
        const VisitorData* kind = content->Find<VisitorData>(id);
        // An unknown id is reported by name. The pointers kept here are not owned, so the loaded
        // content must outlive the visitor.
        if (!kind) fields.Fail("visitorKinds", "names no visitor record '" + id + "'");
        _kinds.push_back(kind);
    }
}

void Visitor::ChooseKind() {
    if (_kinds.empty()) return;
    // A single kind is taken without a draw, so it uses up no random number.
    const auto chosen = static_cast<std::size_t>(
        _kinds.size() == 1 ? 0 : random::Range(0, static_cast<int>(_kinds.size())));
    _visitorData = _kinds[chosen];
    // Goes through the whole list because an earlier commission may have left another look on:
    // with three looks and index 1 chosen, look 1 is switched on, 0 and 2 off. Null looks are
    // skipped.
    for (std::size_t i = 0; i < _looks.size(); ++i)
        if (scene::SceneObject* look = _looks[i].Get()) look->SetActive(i == chosen);
}

void Visitor::SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& buffer) {
    // Without a bridge no kind is drawn, so Data() keeps its earlier value.
    EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get(Object());
    if (!bridge) return;
    // Each commission makes a new entity: each is a fresh visitor of a drawn kind.
    ChooseKind();
    if (_visitorData) _visitorData->SetupEntity(entity, buffer);
    bridge->AddTransformIgnoreIfSet(GetTransform());
    bridge->Add(this);
}

void Visitor::SetPositionRotation(glm::vec3 position, glm::quat rotation) {
    EntitiesExt::EntityBehaviour* bridge = _entityBehaviour.Get(Object());
    // Until the bridge is initialized, only the scene transform is moved.
    if (bridge && bridge->IsInitialized()) {
        bridge->Set(HybridTransformations::Position{position});
        bridge->Set(HybridTransformations::Rotation{rotation});
    }
    GetTransform().SetPositionAndRotation(position, rotation);
}

}  // namespace lotmerge::Visitors

LOTMERGE_REGISTER_COMPONENT(lotmerge::Visitors::Visitor, "Visitor");
