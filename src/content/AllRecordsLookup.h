#pragma once
// The lookup over every identified record of the game, in load order (see content/README.md).

#include <string>
#include <utility>

#include "content/IdentifiedRecord.h"
#include "content/RecordLookup.h"

namespace lotmerge::Content {

class AllRecordsLookup : public RecordLookup<IdentifiedRecord> {
public:
    explicit AllRecordsLookup(std::string name = "AllRecordsLookup")
        : RecordLookup<IdentifiedRecord>(std::move(name)) {}
};

}  // namespace lotmerge::Content
