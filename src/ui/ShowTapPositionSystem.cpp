#include "ui/ShowTapPositionSystem.h"

#include "frame/SimulationGroups.h"

namespace lotmerge::UI::Widgets {

void ShowTapPositionSystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
}

}  // namespace lotmerge::UI::Widgets

LOTMERGE_REGISTER_SYSTEM(lotmerge::UI::Widgets::ShowTapPositionSystem);
