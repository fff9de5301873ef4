/*
 * Builds the simulation world in a fixed order: profile, world, list of system types, root group,
 * then creation, placement and sorting of the systems. Each batch of systems is created in full
 * before any of it is placed, so a system can name a group that comes later in the list. Placement
 * resolves each group declaration through FindGroup, which throws on contradictory declarations
 * and returns null when the group is absent. AutomaticCustomWorldBootstrap runs the build, takes
 * over the finished world and keeps it in the engine's loop until Shutdown.
 */
#include "frame/CustomBootstrap.h"

#include <fmt/format.h>

#include "flow/PlayerProfile.h"
#include "platform/ecs/PlatformSystems.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace lotmerge::EntitiesExt {

// The entries are compared as text with system type names and declaration targets, so they must be
// qualified names in the same form.
TypeSet CustomBootstrap::CompileExcludeGroupTypes() {
    return {
        std::string(ecs::QualifiedName<ecs::InitializationGroup>()),
        std::string(ecs::QualifiedName<ecs::PresentationGroup>()),
        std::string(ecs::QualifiedName<ecs::LateSimulationGroup>()),
        std::string(ecs::QualifiedName<ecs::TransformGroup>()),
        std::string(ecs::QualifiedName<ecs::FixedStepSimulationGroup>()),
        std::string(ecs::QualifiedName<ecs::VariableRateSimulationGroup>()),
        std::string(ecs::QualifiedName<ecs::CompanionObjectSyncSystem>()),
        std::string(ecs::QualifiedName<ecs::CompanionTransformSyncSystem>()),
        std::string(ecs::QualifiedName<ecs::CompilerCompatibilityTestSystem>()),
    };
}

// Returns the group if the world has it, null without a message if it is an excluded one, and null
// with a warning otherwise. A declaration of another kind, such as an ordering, also gives null.
ecs::ComponentSystemGroup* CustomBootstrap::FindGroup(ecs::World& world,
                                                      const ecs::SystemTypeInfo& system,
                                                      const ecs::SystemAttribute& attribute,
                                                      const TypeSet& excluded,
                                                      const ecs::SystemRegistry& registry) {
    if (attribute.AttributeKind != ecs::SystemAttribute::Kind::UpdateInGroup) return nullptr;
    // Either lookup may come back null: a group can be registered but not created, or stand in the
    // world without being in this registry. One of them is enough to prove that the target is a
    // group.
    const ecs::SystemTypeInfo* group = registry.Find(attribute.Target);
    ecs::SystemBase* existing = world.GetExistingSystem(attribute.Target);
    const bool isGroup =
        (group && group->IsGroup) || dynamic_cast<ecs::ComponentSystemGroup*>(existing) != nullptr;
    if (!isGroup)
        throw ecs::InvalidOperationError(
            fmt::format("Invalid group declaration for {}: {} must be a system group.", system.Name,
                        attribute.Target));
    // Checked before the group is returned, so a contradictory declaration throws even when the
    // group exists.
    if (attribute.OrderFirst && attribute.OrderLast)
        throw ecs::InvalidOperationError(fmt::format(
            "Invalid group declaration for {}: it cannot ask to be both first and last in {}.",
            system.Name, attribute.Target));
    if (existing) return dynamic_cast<ecs::ComponentSystemGroup*>(existing);
    // The game leaves these groups out on purpose, so no warning is logged. The system that named
    // one is still not added to it.
    if (excluded.contains(attribute.Target)) return nullptr;
    if (group && group->Declaration.DisableAutoCreationFlag) {
        log::Warning(
            "{} was not added to group {}: the group is excluded from automatic creation while the "
            "system is not. The system will not be added to any group and thus not update.",
            system.Name, attribute.Target);
    } else {
        log::Warning(
            "{} was not added to group {} because the group was not created. The system will not "
            "be added to any group and thus not update.",
            system.Name, attribute.Target);
    }
    return nullptr;
}

namespace {

void LoadProfile() {
    Profile::PlayerProfile::Init();
}

// Adds one system to every group it names that can be found, so two declarations put it in two
// groups. Root groups are skipped: they declare no parent here, and the simulation group would
// otherwise end up in its own update list.
void Place(ecs::World& world, ecs::SystemBase* system, ecs::ComponentSystemGroup& defaultGroup,
           const TypeSet& rootGroups, const TypeSet& excluded,
           const ecs::SystemRegistry& registry) {
    const ecs::SystemTypeInfo& type = *system->Type();
    if (rootGroups.contains(type.Name)) return;
    bool declared = false;
    for (const ecs::SystemAttribute& a : type.Declaration.Attributes) {
        if (a.AttributeKind != ecs::SystemAttribute::Kind::UpdateInGroup) continue;
        // Set before the lookup, so a system whose group is missing stays out of all groups and
        // does not fall back to the default one.
        declared = true;
        if (ecs::ComponentSystemGroup* g =
                CustomBootstrap::FindGroup(world, type, a, excluded, registry))
            g->AddSystemToUpdateList(system);
    }
    if (!declared) defaultGroup.AddSystemToUpdateList(system);
}

// Creates the types that the world does not have yet; existing ones are taken as they are.
std::vector<ecs::SystemBase*> CreateBatch(ecs::World& world,
                                          const std::vector<const ecs::SystemTypeInfo*>& types) {
    // Types already in the world are filtered out, as the simulation group is created by
    // Initialize before this runs.
    std::vector<const ecs::SystemTypeInfo*> missing;
    for (const auto* t : types)
        if (!world.GetExistingSystem(t->Name)) missing.push_back(t);
    world.CreateSystems(missing);
    // Looked up again by name to return old and new systems together, in the order of the types
    // given.
    std::vector<ecs::SystemBase*> out;
    for (const auto* t : types)
        out.push_back(world.GetExistingSystem(t->Name));
    return out;
}

}  // namespace

void CustomBootstrap::AddSystemToRootLevelSystemGroupsInternal(
    ecs::World& world, const std::vector<const ecs::SystemTypeInfo*>& systemTypes,
    ecs::ComponentSystemGroup& defaultGroup, const TypeSet& rootGroups, const TypeSet& excluded,
    const ecs::SystemRegistry& registry) {
    // The list is split completely before anything is created, so a bad kind throws while none of
    // these systems has been built.
    std::vector<const ecs::SystemTypeInfo*> managed, unmanaged;
    for (const ecs::SystemTypeInfo* t : systemTypes) {
        if (excluded.contains(t->Name)) continue;
        switch (t->Kind) {
            case ecs::SystemKind::Managed:
                managed.push_back(t);
                break;
            case ecs::SystemKind::Unmanaged:
                unmanaged.push_back(t);
                break;
            case ecs::SystemKind::Other:
                throw ecs::InvalidOperationError("Bad type");
        }
    }
    // Managed systems are created and placed first, so that the groups among them exist when an
    // unmanaged system names one.
    for (auto* list : {&managed, &unmanaged}) {
        for (ecs::SystemBase* s : CreateBatch(world, *list)) {
            if (s)
                Place(world, s, defaultGroup, rootGroups, excluded,
                      registry);  // empty slot: failed
        }
    }
}

bool CustomBootstrap::Initialize(const std::string& defaultWorldName) {
    // 1. The save file is read before any system exists, so every creation step may read it.
    if (_loadProfile) LoadProfile();

    // 2. The world, also the one scene objects reach.
    _world = std::make_unique<ecs::World>(defaultWorldName);
    // Set before the systems are created, so code that runs during their creation can already
    // reach the world this way.
    ecs::World::SetDefaultGameObjectInjectionWorld(_world.get());

    // 3-4. The program's system types (less those left out of automatic creation), and the
    // platform types the game leaves out.
    std::vector<const ecs::SystemTypeInfo*> types;
    for (const auto* t : _registry->AllTypes())
        if (!t->Declaration.DisableAutoCreationFlag) types.push_back(t);
    const TypeSet excluded = CompileExcludeGroupTypes();

    // 5. The root simulation group.
    auto& root = _world->GetOrCreateSystem<ecs::SimulationGroup>();
    _world->SetRootGroup(&root);

    // 6-7. Create, place, sort.
    const TypeSet rootGroups = {std::string(ecs::QualifiedName<ecs::InitializationGroup>()),
                                std::string(ecs::QualifiedName<ecs::SimulationGroup>()),
                                std::string(ecs::QualifiedName<ecs::PresentationGroup>())};
    AddSystemToRootLevelSystemGroupsInternal(*_world, types, root, rootGroups, excluded,
                                             *_registry);
    // Sorting waits until every system is placed, because ordering declarations such as
    // UpdateAfter can only be applied once the groups have their members.
    root.SortSystems();
    return true;
}

void AutomaticCustomWorldBootstrap::Initialize(engine::Engine& engine) {
    CustomBootstrap bootstrap;
    bootstrap.Initialize(CustomBootstrap::kWorldName);
    // The bootstrap is a local object and would destroy the world on return if ownership were not
    // moved out here.
    _world = bootstrap.TakeWorld();
    _engine = &engine;
    // 8. The root group runs once per frame, after the scene objects' per-frame updates.
    engine.AddWorldToPlayerLoop(*_world);
}

void AutomaticCustomWorldBootstrap::Shutdown() {
    // The world leaves the loop before it is destroyed, so the engine is not left updating a dead
    // one. The null tests make a second call, or one without Initialize, do nothing.
    if (_engine && _world) _engine->RemoveWorldFromPlayerLoop(*_world);
    _world.reset();
    _engine = nullptr;
}

}  // namespace lotmerge::EntitiesExt
