#pragma once
// Abstract base of every record that is found by id (levels, maps, cars, buildings, visitors,
// tier tables). The text id is authored; the resource id is assigned by the record lookup.

#include <cstdint>
#include <string>

#include "content/ContentRecord.h"
#include "content/IIdentified.h"

namespace lotmerge::Content {

class IdentifiedRecord : public ContentRecord, public virtual IIdentified {
public:
    // The text id converted to text128 (cut at 125 bytes; the loader rejects longer ids).
    Text::FixedText128 Id() const override { return Text::FixedText128(_id); }
    std::int32_t ResourceId() const override { return _resourceId; }
    void SetResourceId(std::int32_t resourceId) override { _resourceId = resourceId; }

    const std::string& StringId() const { return _id; }

protected:
    explicit IdentifiedRecord(std::string id);

private:
    std::string _id;
    std::int32_t _resourceId = -1;
};

}  // namespace lotmerge::Content
