#include "content/records/VisitorData.h"

#include <utility>

#include "platform/random/Random.h"

namespace lotmerge::Visitors {

VisitorData::VisitorData(std::string id) : IdentifiedRecord(std::move(id)) {}

float VisitorData::MoveSpeed() const {
    return random::Range(_moveSpeedMin, _moveSpeedMax);
}

}  // namespace lotmerge::Visitors
