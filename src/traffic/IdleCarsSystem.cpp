/*
 * Tallies the line references in one pass, then writes each line's total to
 * QuantityPerLine::Current.
 */
#include "traffic/IdleCarsSystem.h"

#include "frame/Components.h"
#include "frame/SimulationGroups.h"

namespace lotmerge::Cars {

using Spawning::CarLineReference;
using Spawning::QuantityPerLine;

void IdleCarsSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::BeforeSimulationGroup>();
}

void IdleCarsSystem::OnCreate() {
    _carsQuery = GetEntityQuery(ecs::QueryDesc().ReadOnly<CarLineReference>());
    _linesQuery = GetEntityQuery(ecs::QueryDesc().All<QuantityPerLine>());
}

void IdleCarsSystem::OnUpdate() {
    _counts.clear();
    _carsQuery.ForEach([&](const CarLineReference& ref) { ++_counts[ref.Value]; });
    // Visits the lines rather than the tallies, so a line that lost its last car returns to 0.
    // References to A, A and B give A 2, B 1 and an unreferenced C 0.
    _linesQuery.ForEach([&](ecs::Entity line, QuantityPerLine& quantity) {
        const auto it = _counts.find(line);
        quantity.Current = it == _counts.end() ? 0 : it->second;
    });
}

}  // namespace lotmerge::Cars

LOTMERGE_REGISTER_SYSTEM(lotmerge::Cars::IdleCarsSystem);
