/*
 * Merges two placed buildings by changing the spots they stand on: one spot gains a level, the
 * other is emptied in the scene and in the profile, and then the result is announced.
 */
#include "content/records/BuildingData.h"

#include <algorithm>
#include <utility>

#include "economy/Building.h"
#include "economy/BuildingSpot.h"
#include "flow/BuildingSaveData.h"
#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "interaction/MergeTarget.h"

namespace lotmerge::Buildings {

BuildingData::BuildingData(std::string id) : IdentifiedRecord(std::move(id)) {}

bool BuildingData::ApplyMergeFor(Merging::MergeTarget& mergeFrom,
                                 Merging::MergeTarget& mergeTarget) const {
    using SignalsFramework::Hub;
    auto* from = dynamic_cast<Building*>(mergeFrom.Target());
    auto* to = dynamic_cast<Building*>(mergeTarget.Target());
    BuildingSpot* source = from ? from->Spot() : nullptr;
    BuildingSpot* target = to ? to->Spot() : nullptr;
    // The same-spot test stops a building merging with itself, which would raise and then empty
    // one spot. It comes before the first change, so false leaves both objects untouched.
    if (!source || !target || source == target) return false;

    // Capped before adding, so that a level loaded near the int32 limit cannot overflow.
    const std::int32_t best = std::max(source->UpgradeLevel(), target->UpgradeLevel());
    // With a maximum of 3, levels 1 and 2 give 3, while 3 and 1 stay at 3.
    const std::int32_t level = best >= _maxUpgradeLevel ? _maxUpgradeLevel : best + 1;
    target->SetUpgradeLevel(level);
    mergeTarget.DoScaleAnim();

    source->RemoveMergedBuilding();
    Profile::PlayerProfile::SetBuildingData(source->CustomId(), BuildingSaveData::Invalid());

    // Raised last, so subscribers find both spots and the profile already updated.
    Hub::RequestVFX.OnNext({_mergeVFX.Asset, mergeTarget.Position()});
    Hub::RefreshBuildingSpots.OnNext(rx::Unit{});
    Hub::MergedBuilding.OnNext(this);
    return true;
}

}  // namespace lotmerge::Buildings
