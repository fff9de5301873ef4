#pragma once
// The scene's record lookup: when set up it indexes every identified record of the game
// (AllRecordsLookup) and registers itself as RecordLookupExt's instance, through which systems
// find records by text id or resource id. One per scene; it unregisters itself when destroyed.
// A miss is a null or false result, never an error.

#include <cstdint>
#include <string_view>

#include "content/AllRecordsLookup.h"
#include "content/IdentifiedRecord.h"
#include "frame/FixedText128.h"

namespace lotmerge::Persistence {

class RecordLookup {
public:
    explicit RecordLookup(Content::AllRecordsLookup& allSOLookup) : _allSOLookup(&allSOLookup) {}
    ~RecordLookup();
    RecordLookup(const RecordLookup&) = delete;
    RecordLookup& operator=(const RecordLookup&) = delete;

    // The scene object's set-up: assign resource ids, build both lookups, register.
    void Setup();

    // ignoreNullEntries has no effect; it is kept so call sites read like the other lookups.
    Content::IdentifiedRecord* GetItem(std::string_view id, bool ignoreNullEntries = false) const;
    Content::IdentifiedRecord* GetItem(const Text::FixedText128& id,
                                       bool ignoreNullEntries = false) const;
    Content::IdentifiedRecord* GetItem(std::int32_t resourceId,
                                       bool ignoreNullEntries = false) const;

    bool TryGetObject(std::string_view id, Content::IdentifiedRecord*& record,
                      bool ignoreNullEntries = false) const;
    bool TryGetObject(const Text::FixedText128& id, Content::IdentifiedRecord*& record,
                      bool ignoreNullEntries = false) const;
    bool TryGetObject(std::int32_t resourceId, Content::IdentifiedRecord*& record,
                      bool ignoreNullEntries = false) const;

    const Content::AllRecordsLookup& AllRecords() const { return *_allSOLookup; }

private:
    Content::AllRecordsLookup* _allSOLookup;
};

}  // namespace lotmerge::Persistence
