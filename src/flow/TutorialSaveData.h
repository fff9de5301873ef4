#pragma once
// Completion flags of the three one-time tutorials, kept in the save file.

namespace lotmerge::Tutorial {

struct TutorialSaveData {
    bool CarDragComplete = false;
    bool BuildingPurchaseComplete = false;
    bool BuildingMergeComplete = false;

    friend bool operator==(const TutorialSaveData&, const TutorialSaveData&) = default;
};

}  // namespace lotmerge::Tutorial
