#pragma once
// Static access to the five settings records, published once by SettingsManager at start-up.
// Every accessor is null before publication.

namespace lotmerge::RuntimeSettings {

class GameSettings;
class UISettings;
class MonetizationSettings;
class FXSettings;
class SFXSettings;
class SettingsManager;

class Settings {
public:
    static const RuntimeSettings::GameSettings* GameSettings() { return _gameSettings; }
    static const RuntimeSettings::UISettings* UISettings() { return _uiSettings; }
    static const RuntimeSettings::MonetizationSettings* MonetizationSettings() {
        return _monetizationSettings;
    }
    static const RuntimeSettings::FXSettings* FXSettings() { return _fxSettings; }
    static const RuntimeSettings::SFXSettings* SFXSettings() { return _sfxSettings; }

    // Forgets the published records and clears SettingsManager::IsReady (shutdown, tests).
    static void Reset();

private:
    friend class SettingsManager;

    static inline const RuntimeSettings::GameSettings* _gameSettings = nullptr;
    static inline const RuntimeSettings::UISettings* _uiSettings = nullptr;
    static inline const RuntimeSettings::MonetizationSettings* _monetizationSettings = nullptr;
    static inline const RuntimeSettings::FXSettings* _fxSettings = nullptr;
    static inline const RuntimeSettings::SFXSettings* _sfxSettings = nullptr;
};

}  // namespace lotmerge::RuntimeSettings
