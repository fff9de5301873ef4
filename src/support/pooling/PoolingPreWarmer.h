#pragma once
// Fills pools ahead of need when the scene starts, from an authored list of templates and
// counts. Only the first entry of a template counts; later ones are reported.
//
// Authored fields: "initializeAtPos": [x, y, z] (default 2000, 2000, 2000),
// "cookObjects": [{"template": "Effects/Puff", "count": 5, "poolType": "AutoPooler"}, ...]
// with poolType one of None, GenericPooler, AutoPooler.

#include <cstdint>
#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Template.h"

namespace lotmerge::Pooling {

enum class PoolType : std::int32_t { None = 0, GenericPooler = 1, AutoPooler = 2 };

struct PoolData {
    std::shared_ptr<const scene::Template> Template;
    std::int32_t NumberOfObjects = 0;
    Pooling::PoolType PoolType = PoolType::None;
};

class PoolingPreWarmer final : public scene::Component {
public:
    glm::vec3 InitializeAtPos{2000.0f, 2000.0f, 2000.0f};

    void SetCookObjects(std::vector<PoolData> cookObjects) {
        _cookObjects = std::move(cookObjects);
    }
    void ReadFields(scene::FieldReader& fields) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    std::vector<PoolData> _cookObjects;
    std::map<const scene::Template*, const PoolData*> _lookup;
};

}  // namespace lotmerge::Pooling
