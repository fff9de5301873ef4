#pragma once
// A record that can be found by its text id and by the numeric resource id that the record
// lookup hands out at start-up (its position in the lookup's item list, valid for this run only).

#include <cstdint>

#include "frame/FixedText128.h"

namespace lotmerge::Content {

class IIdentified {
public:
    virtual ~IIdentified() = default;

    virtual Text::FixedText128 Id() const = 0;
    // -1 until the lookup has indexed the record.
    virtual std::int32_t ResourceId() const = 0;
    virtual void SetResourceId(std::int32_t resourceId) = 0;
};

}  // namespace lotmerge::Content
