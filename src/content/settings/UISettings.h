#pragma once
// Interface tuning: the flying-coin template and the tutorial hint's speed.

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

private:
    friend class Content::RecordReader;

    Content::TemplateRef _rewardTemplate;
    float _tutorialScrollDuration = 1.0f;  // [Units: s] [Limit: >0] one pass of the hint
};

}  // namespace lotmerge::RuntimeSettings
