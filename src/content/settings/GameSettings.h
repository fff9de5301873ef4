#pragma once
// Game-wide tuning: the templates of cars, buildings and visitors, the car tier table, the
// physics layer masks and the cast radii and distances (world units) of input, dragging,
// merging, detection and parking, and the building price rule.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "content/AssetRefs.h"
#include "content/settings/LayerMaskObject.h"
#include "content/settings/SettingsRemoteAdapter.h"

namespace lotmerge::Content {
class RecordReader;
}
namespace lotmerge::Tiering {
class TieredEntityTable;
}

namespace lotmerge::RuntimeSettings {

class GameSettings : public SettingsRemoteAdapter {
public:
    explicit GameSettings(std::string name = "GameSettings",
                          std::vector<LocalSettingsData> localProperties = {})
        : SettingsRemoteAdapter(std::move(name), std::move(localProperties)) {}

    const Content::TemplateRef& CarTemplate() const { return _carTemplate; }
    const Content::TemplateRef& BuildingTemplate() const { return _buildingTemplate; }
    const Content::TemplateRef& VisitorTemplate() const { return _visitorTemplate; }
    const Tiering::TieredEntityTable* CarTable() const { return _carTable; }
    float CarMovementDelay() const { return _carMovementDelay; }  // seconds
    float CarCastRadius() const { return _carCastRadius; }
    float RoadBlockTestDistance() const { return _roadBlockTestDistance; }
    float DistanceBetweenCars() const { return _distanceBetweenCars; }
    float SpotToleranceSqr() const { return _spotTolerance * _spotTolerance; }
    float InputDepth() const { return _inputDepth; }
    float BuildingPurchaseCastRadius() const { return _buildingPurchaseCastRadius; }
    float DragCastRadius() const { return _dragCastRadius; }
    glm::vec3 ObjectOffset() const { return _objectOffset; }
    float MergeCastTestRadius() const { return _mergeCastTestRadius; }
    const LayerMaskObject* CarMask() const { return _carMask; }
    std::int32_t RoadBlockMask() const { return MaskValue(_roadBlockMask); }
    const LayerMaskObject* ObstacleMask() const { return _obstacleMask; }
    const LayerMaskObject* BuildingMask() const { return _buildingMask; }
    const LayerMaskObject* DragMask() const { return _dragMask; }
    const LayerMaskObject* GroundDragMask() const { return _groundDragMask; }
    const LayerMaskObject* MergeMask() const { return _mergeMask; }
    std::int32_t RewardDetectionMask() const { return MaskValue(_rewardDetectionMask); }
    std::int32_t BaseBuildingPrice() const { return _baseBuildingPrice; }  // coins
    std::int32_t ExtraBuildingCostPerPurchase() const { return _extraBuildingCostPerPurchase; }

private:
    friend class Content::RecordReader;

    // The mask's bits as a signed 32-bit value; 0 (no layer) when the record is none.
    static std::int32_t MaskValue(const LayerMaskObject* mask) {
        return mask ? static_cast<std::int32_t>(mask->Value()) : 0;
    }

    Content::TemplateRef _carTemplate;
    Content::TemplateRef _buildingTemplate;
    Content::TemplateRef _visitorTemplate;
    const Tiering::TieredEntityTable* _carTable = nullptr;
    float _carMovementDelay = 0.1f;             // [Units: s] [Limit: >=0]
    float _carCastRadius = 0.3f;                // [Units: wu] [Limit: >0]
    float _roadBlockTestDistance = 1.0f;        // [Units: wu] [Limit: >0] cast length
    float _distanceBetweenCars = 0.5f;          // [Units: wu] [Limit: >=0] gap kept
    float _spotTolerance = 0.1f;                // [Units: wu] [Limit: >=0] a distance,
                                                // compared squared (SpotToleranceSqr)
    float _inputDepth = 150.0f;                 // [Units: wu] [Limit: >0] touch-ray length
    float _buildingPurchaseCastRadius = 0.2f;   // [Units: wu] [Limit: >0]
    float _dragCastRadius = 0.5f;               // [Units: wu] [Limit: >0]
    glm::vec3 _objectOffset{0.0f, 1.0f, 0.0f};  // [Units: wu] from the finger's ground point
    float _mergeCastTestRadius = 2.0f;          // [Units: wu] [Limit: >0]
    const LayerMaskObject* _carMask = nullptr;
    const LayerMaskObject* _roadBlockMask = nullptr;
    const LayerMaskObject* _obstacleMask = nullptr;
    const LayerMaskObject* _buildingMask = nullptr;
    const LayerMaskObject* _dragMask = nullptr;
    const LayerMaskObject* _groundDragMask = nullptr;
    const LayerMaskObject* _mergeMask = nullptr;
    const LayerMaskObject* _rewardDetectionMask = nullptr;
    std::int32_t _baseBuildingPrice = 20;             // [Units: coins] [Limit: >=0]
    std::int32_t _extraBuildingCostPerPurchase = 10;  // [Units: coins] [Limit: >=0]
};

}  // namespace lotmerge::RuntimeSettings
