/*
 * Passes record queries on to the index of all records and manages this object's registration as
 * the static access point. Setup must run before queries through that access point can find
 * anything.
 */
#include "content/lookup/SceneRecordLookup.h"

#include "content/lookup/RecordLookupExt.h"

namespace lotmerge::Persistence {

// The comparison matters when another lookup has registered since: destroying the older one must
// leave the newer one in place.
RecordLookup::~RecordLookup() {
    // Never leave the static access point pointing at a dead lookup.
    if (RecordLookupExt::Instance() == this) RecordLookupExt::SetInstance(nullptr);
}

void RecordLookup::Setup() {
    // Built before registering, so that nobody reaches this lookup through the static access point
    // while its index is still unbuilt.
    _allSOLookup->BuildLookups();
    RecordLookupExt::SetInstance(this);
}

Content::IdentifiedRecord* RecordLookup::GetItem(std::string_view id, bool) const {
    return _allSOLookup->FindById(Text::FixedText128(id));
}

Content::IdentifiedRecord* RecordLookup::GetItem(const Text::FixedText128& id, bool) const {
    return _allSOLookup->FindById(id);
}

Content::IdentifiedRecord* RecordLookup::GetItem(std::int32_t resourceId, bool) const {
    return _allSOLookup->FindByResourceId(resourceId);
}

bool RecordLookup::TryGetObject(std::string_view id, Content::IdentifiedRecord*& record,
                                bool ignoreNullEntries) const {
    // A miss overwrites the caller's pointer with null, so an earlier value does not survive a
    // failed query.
    record = GetItem(id, ignoreNullEntries);
    return record != nullptr;
}

bool RecordLookup::TryGetObject(const Text::FixedText128& id, Content::IdentifiedRecord*& record,
                                bool ignoreNullEntries) const {
    record = GetItem(id, ignoreNullEntries);
    return record != nullptr;
}

bool RecordLookup::TryGetObject(std::int32_t resourceId, Content::IdentifiedRecord*& record,
                                bool ignoreNullEntries) const {
    record = GetItem(resourceId, ignoreNullEntries);
    return record != nullptr;
}

}  // namespace lotmerge::Persistence
