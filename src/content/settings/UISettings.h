#pragma once
// Interface tuning: the flying-coin template, the tutorial hint's speed and the application's
// identifier in the platform store (the page the rate-us prompt opens).

#include <string>
#include <utility>
#include <vector>

#include "content/AssetRefs.h"
#include "content/settings/SettingsRemoteAdapter.h"

namespace lotmerge::Content {
class RecordReader;
}

namespace lotmerge::RuntimeSettings {

class UISettings : public SettingsRemoteAdapter {
public:
    explicit UISettings(std::string name = "UISettings",
                        std::vector<LocalSettingsData> localProperties = {})
        : SettingsRemoteAdapter(std::move(name), std::move(localProperties)) {}

    const Content::TemplateRef& RewardTemplate() const { return _rewardTemplate; }
    // Seconds of one pass of the tutorial hint's finger.
    float TutorialScrollDuration() const { return _tutorialScrollDuration; }
    static constexpr const char* DefaultApplicationId = "com.lotmerge.game";
    // Reverse-domain: letters, digits, '_' and '.', starting with a letter.
    const std::string& ApplicationId() const { return _applicationId; }

private:
    friend class Content::RecordReader;

    Content::TemplateRef _rewardTemplate;
    float _tutorialScrollDuration = 1.0f;  // [Units: s] [Limit: >0] one pass of the hint
    std::string _applicationId = DefaultApplicationId;
};

}  // namespace lotmerge::RuntimeSettings
