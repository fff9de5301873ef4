#pragma once
// The lobby: shown at start-up and on every return to the lobby; its Play button starts the
// day (GameStarted), once per visit. While shown, its entity carries Active beside the screen
// itself, which is how the dragging and buying systems know they may work without a day.
// It switches its root on and off directly.

#include <vector>

#include "frame/EntityBehaviour.h"
#include "frame/IEntitySupplier.h"
#include "ui/ScreenBase.h"

namespace lotmerge::UI {

class LobbyScreen : public ScreenBase, public EntitiesExt::IEntitySupplier {
public:
    void SetupEntity(ecs::Entity entity, ecs::EntityCommandBuffer& ecb) override;
    bool StartGameRequested() const { return _startGameRequested; }

    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;

private:
    void Toggle(bool state);
    void ResetToInitialState();
    void OnPlayBtnClicked();

    scene::Ref<canvas::Button> _playBtn;
    scene::Ref<scene::SceneObject> _overlayClickBlocker;
    std::vector<scene::Ref<scene::SceneObject>> _hideWhenTutorialActive;
    scene::Ref<EntitiesExt::EntityBehaviour> _entityBehaviour;
    bool _startGameRequested = false;
};

}  // namespace lotmerge::UI
