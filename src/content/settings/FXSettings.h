#pragma once
// Effect tuning: the effects of the moments that have no record of their own to name one (a
// purchase, a coin reaching the counter), and where on the screen the coin counter sits.

#include <string>
#include <utility>

#include <glm/vec3.hpp>

#include "content/AssetRefs.h"
#include "content/ContentRecord.h"

namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::RuntimeSettings {

class FXSettings : public Content::ContentRecord {
public:
    explicit FXSettings(std::string name = "FXSettings") : ContentRecord(std::move(name)) {}

    const Content::TemplateRef& PurchaseVFX() const { return _purchaseVFX; }
    const Content::TemplateRef& CoinLandedVFX() const { return _coinLandedVFX; }
    // Where a landed coin sparkles: x, y a point of the screen (0..1 from the bottom-left
    // corner, under the coin counter), z how far in front of the camera, in world units.
    glm::vec3 CoinSparkleAt() const { return _coinSparkleAt; }

private:
    friend class Content::RecordReader;

    Content::TemplateRef _purchaseVFX;
    Content::TemplateRef _coinLandedVFX;
    glm::vec3 _coinSparkleAt{0.5f, 0.93f, 20.0f};
};

}  // namespace lotmerge::RuntimeSettings
