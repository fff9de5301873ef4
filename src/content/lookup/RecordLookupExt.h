#pragma once
// Static access to the scene's record lookup. Until a lookup has been set up every query
// finds nothing. A record of another type than the one asked for counts as not found.

#include <cstdint>
#include <string_view>

#include "content/IdentifiedRecord.h"
#include "content/lookup/SceneRecordLookup.h"
#include "frame/FixedText128.h"

namespace lotmerge::Persistence {

class RecordLookupExt {
public:
    static RecordLookup* Instance() { return _instance; }
    static void SetInstance(RecordLookup* instance) { _instance = instance; }

    template <typename T>
    static bool TryGetRecord(const Text::FixedText128& id, const T*& record) {
        record = _instance ? dynamic_cast<const T*>(_instance->GetItem(id)) : nullptr;
        return record != nullptr;
    }
    template <typename T>
    static bool TryGetRecord(std::int32_t resourceId, const T*& record) {
        record = _instance ? dynamic_cast<const T*>(_instance->GetItem(resourceId)) : nullptr;
        return record != nullptr;
    }

    template <typename T>
    static const T* GetRecord(std::string_view id) {
        return _instance ? dynamic_cast<const T*>(_instance->GetItem(id)) : nullptr;
    }
    template <typename T>
    static const T* GetRecord(std::int32_t resourceId) {
        return _instance ? dynamic_cast<const T*>(_instance->GetItem(resourceId)) : nullptr;
    }

private:
    static inline RecordLookup* _instance = nullptr;
};

}  // namespace lotmerge::Persistence
