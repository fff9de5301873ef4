#pragma once
// Base of the settings records that carry named local setting values. PushLocalDefaults indexes
// them by id; the first of two entries with the same id wins and the second is logged.

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "content/ContentRecord.h"
#include "content/settings/LocalSettingsData.h"
#include "content/settings/NumberFormat.h"

namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::RuntimeSettings {

class SettingsRemoteAdapter : public Content::ContentRecord {
public:
    const std::vector<LocalSettingsData>& LocalProperties() const { return _localProperties; }
    const NumberFormat& FloatFormat() const { return _floatFormat; }
    const std::unordered_map<std::string, LocalSettingsData>& LocalLookup() const {
        return _localLookup;
    }

    // Rebuilds LocalLookup from the authored list.
    void PushLocalDefaults();
    // The entry of LocalLookup with this id, or null.
    const LocalSettingsData* FetchLocalData(std::string_view id) const;

protected:
    explicit SettingsRemoteAdapter(std::string name,
                                   std::vector<LocalSettingsData> localProperties = {})
        : ContentRecord(std::move(name)), _localProperties(std::move(localProperties)) {}

private:
    friend class Content::RecordReader;

    std::vector<LocalSettingsData> _localProperties;
    NumberFormat _floatFormat;
    std::unordered_map<std::string, LocalSettingsData> _localLookup;
};

}  // namespace lotmerge::RuntimeSettings
