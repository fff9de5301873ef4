#pragma once
// Monetization tuning: only named local setting values, which the game does not read.

#include <string>
#include <utility>
#include <vector>

#include "content/settings/SettingsRemoteAdapter.h"

namespace lotmerge::RuntimeSettings {

class MonetizationSettings : public SettingsRemoteAdapter {
public:
    explicit MonetizationSettings(std::string name = "MonetizationSettings",
                                  std::vector<LocalSettingsData> localProperties = {})
        : SettingsRemoteAdapter(std::move(name), std::move(localProperties)) {}
};

}  // namespace lotmerge::RuntimeSettings
