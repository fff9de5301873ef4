/*
 * Keeps an index by id beside the authored list; FetchLocalData finds nothing until
 * PushLocalDefaults has run.
 */
#include "content/settings/SettingsRemoteAdapter.h"

#include "platform/log/Log.h"

namespace lotmerge::RuntimeSettings {

void SettingsRemoteAdapter::PushLocalDefaults() {
    // Clearing destroys the indexed copies, so pointers returned earlier by FetchLocalData dangle
    // after a new push.
    _localLookup.clear();
    for (const LocalSettingsData& entry : _localProperties) {
        if (_localLookup.contains(entry.Id)) {
            log::Warning("{}Contains duplicate of local settings. Id - {} Ignoring.", Name(),
                         entry.Id);
            continue;
        }
        _localLookup.emplace(entry.Id, entry);
    }
}

const LocalSettingsData* SettingsRemoteAdapter::FetchLocalData(std::string_view id) const {
    // The map's key type is std::string, so the view is copied for the search.
    const auto it = _localLookup.find(std::string(id));
    return it == _localLookup.end() ? nullptr : &it->second;
}

}  // namespace lotmerge::RuntimeSettings
