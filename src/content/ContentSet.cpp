#include "content/ContentSet.h"

namespace lotmerge::Content {

// Settings records are named after their files (settings/game.json is "game").
ContentSet::ContentSet()
    : _gameSettings(std::make_unique<RuntimeSettings::GameSettings>("game")),
      _uiSettings(std::make_unique<RuntimeSettings::UISettings>("ui")),
      _monetizationSettings(
          std::make_unique<RuntimeSettings::MonetizationSettings>("monetization")),
      _fxSettings(std::make_unique<RuntimeSettings::FXSettings>("fx")),
      _sfxSettings(std::make_unique<RuntimeSettings::SFXSettings>("sfx")) {}

}  // namespace lotmerge::Content
