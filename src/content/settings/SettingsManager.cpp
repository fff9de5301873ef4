/*
 * Keeps the addresses of the settings records and, in Setup, publishes them through the static
 * pointers of Settings. It owns none of them, so they must outlive their publication, which lasts
 * until Settings::Reset.
 */
#include "content/settings/SettingsManager.h"

#include "content/settings/Settings.h"

namespace lotmerge::RuntimeSettings {

SettingsManager::SettingsManager(RuntimeSettings::GameSettings& gameSettings,
                                 RuntimeSettings::UISettings& uiSettings,
                                 RuntimeSettings::MonetizationSettings& monetizationSettings,
                                 RuntimeSettings::FXSettings& fxSettings,
                                 RuntimeSettings::SFXSettings& sfxSettings,
                                 IFrameRateControl* frameRate)
    : _gameSettings(&gameSettings),
      _uiSettings(&uiSettings),
      _monetizationSettings(&monetizationSettings),
      _fxSettings(&fxSettings),
      _sfxSettings(&sfxSettings),
      _frameRate(frameRate) {}

void SettingsManager::Setup() {
    if (_frameRate != nullptr) {
        _frameRate->SetTargetFrameRate(kTargetFrameRate);
        _frameRate->SetVSync(false);
    }

    Settings::_gameSettings = _gameSettings;
    Settings::_uiSettings = _uiSettings;
    Settings::_monetizationSettings = _monetizationSettings;
    Settings::_fxSettings = _fxSettings;
    Settings::_sfxSettings = _sfxSettings;

    // Only these three derive from SettingsRemoteAdapter; the FX and SFX records carry no local
    // values to index.
    _gameSettings->PushLocalDefaults();
    _uiSettings->PushLocalDefaults();
    _monetizationSettings->PushLocalDefaults();

    // Set last, so code that checks IsReady first finds the pointers published and the lookups
    // built.
    _isReady = true;
}

}  // namespace lotmerge::RuntimeSettings
