#pragma once
// The rate-us prompt's part in the screen flow: a request from the level-won or level-failed
// screen (not from the settings) keeps the prompt hidden and hands the flow on to the lobby,
// raising RequestLobbyTransition once. The prompt itself (stars, rating, store page) is not
// built yet: a request from the settings only logs that.

#include "frame/HubPayloads.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneObject.h"

namespace lotmerge::UI {

class RateUsScreen : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;

private:
    void OnShowRequest(const SignalsFramework::RateUsRequest& request);
    void Hide();

    scene::Ref<scene::SceneObject> _root;
    bool _transitionToMainMenu = false;
};

}  // namespace lotmerge::UI
