/*
 * Unpublishes the settings by dropping the pointers only; the records are not owned here and stay
 * alive.
 */
#include "content/settings/Settings.h"

#include "content/settings/SettingsManager.h"

namespace lotmerge::RuntimeSettings {

void Settings::Reset() {
    _gameSettings = nullptr;
    _uiSettings = nullptr;
    _monetizationSettings = nullptr;
    _fxSettings = nullptr;
    _sfxSettings = nullptr;
    SettingsManager::_isReady = false;
}

}  // namespace lotmerge::RuntimeSettings
