/*
 * Turns each landed coin into one RequestVFX event, which FXSystem answers by playing the effect.
 * Without settings, a coin effect or a main camera the request is dropped.
 */
#include "feedback/CoinSparkle.h"

#include "content/settings/FXSettings.h"
#include "content/settings/Settings.h"
#include "frame/Hub.h"
#include "platform/input/Screen.h"
#include "platform/render/Render.h"
#include "platform/scene/ComponentRegistry.h"

namespace lotmerge::FX {

using SignalsFramework::Hub;

void CoinSparkle::Play() {
    const RuntimeSettings::FXSettings* fx = RuntimeSettings::Settings::FXSettings();
    const render::Camera* camera = render::Camera::Main();
    if (!fx || fx->CoinLandedVFX().IsNone() || !camera) return;
    const glm::vec3 at = fx->CoinSparkleAt();
    const glm::ivec2 screen = input::Screen::Size();
    // x and y are fractions of the screen: 0.5 on a 1080 pixel width gives 540. z scales the ray
    // direction to set the depth.
    const input::Ray ray = camera->ScreenPointToRay(
        {at.x * static_cast<float>(screen.x), at.y * static_cast<float>(screen.y)}, screen);
    Hub::RequestVFX.OnNext({fx->CoinLandedVFX().Asset, ray.origin + ray.direction * at.z});
}

void CoinSparkle::OnEnable() {
    AddUntilDisable(Hub::CoinFlightComplete.Subscribe([](const rx::Unit&) { Play(); }));
}

}  // namespace lotmerge::FX

LOTMERGE_REGISTER_COMPONENT(lotmerge::FX::CoinSparkle, "CoinSparkle");
