#pragma once
// One entry of a tier list: a content record (a car, a building, ...) with its weight in draws.

#include "content/ContentRecord.h"

namespace lotmerge::Tiering {

struct WeightedRecord {
    float Weight = 1.0f;  // >= 0; an entry of weight 0 is never drawn
    const Content::ContentRecord* Record = nullptr;
};

}  // namespace lotmerge::Tiering
