#pragma once
// The scene object that publishes the five settings records at start-up: it sets the engine's
// frame rate (60 per second, no vertical sync), stores the records in Settings, indexes the
// local setting values of the records that carry them, then reports IsReady.

#include "content/settings/FXSettings.h"
#include "content/settings/GameSettings.h"
#include "content/settings/IFrameRateControl.h"
#include "content/settings/MonetizationSettings.h"
#include "content/settings/SFXSettings.h"
#include "content/settings/UISettings.h"

namespace lotmerge::RuntimeSettings {

class SettingsManager {
public:
    static constexpr int kTargetFrameRate = 60;

    // frameRate may be null (tools and tests without an engine).
    SettingsManager(RuntimeSettings::GameSettings& gameSettings,
                    RuntimeSettings::UISettings& uiSettings,
                    RuntimeSettings::MonetizationSettings& monetizationSettings,
                    RuntimeSettings::FXSettings& fxSettings,
                    RuntimeSettings::SFXSettings& sfxSettings,
                    IFrameRateControl* frameRate = nullptr);

    // The scene object's set-up.
    void Setup();

    static bool IsReady() { return _isReady; }

private:
    friend class Settings;

    RuntimeSettings::GameSettings* _gameSettings;
    RuntimeSettings::UISettings* _uiSettings;
    RuntimeSettings::MonetizationSettings* _monetizationSettings;
    RuntimeSettings::FXSettings* _fxSettings;
    RuntimeSettings::SFXSettings* _sfxSettings;
    IFrameRateControl* _frameRate;

    static inline bool _isReady = false;
};

}  // namespace lotmerge::RuntimeSettings
