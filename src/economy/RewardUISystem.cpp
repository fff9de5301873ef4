/*
 * Answers reward hits with a popup that flies to the coin counter, or with a direct credit. The
 * work hangs on the hub subscription made in OnCreate and dropped in OnDestroy, not on the
 * system's update. GenerateFlightUI first collects what a flight needs and takes a popup from the
 * pool only when it has them.
 */
#include "economy/RewardUISystem.h"

#include "content/settings/Settings.h"
#include "content/settings/UISettings.h"
#include "flow/CoinLedger.h"
#include "frame/Hub.h"
#include "frame/SimulationGroups.h"
#include "frame/SystemExt.h"
#include "platform/log/Log.h"
#include "support/pooling/PoolingExt.h"
#include "ui/GameCanvas.h"
#include "ui/RewardFlightUI.h"
#include "ui/SoftCurrencyPanel.h"

namespace lotmerge::Rewards {
// Only the type names are needed for the ordering below, so forward declarations are enough.
class RewardDetectionSystem;
}
namespace lotmerge::UpdateSys {
class UpdateSystem;
}

namespace lotmerge::Rewards {

using SignalsFramework::Hub;

void RewardUISystem::Declare(ecs::SystemDeclaration& d) {
    d.UpdateInGroup<EntitiesExt::AfterSimulationGroup>();
    d.UpdateAfter<Rewards::RewardDetectionSystem>();
    d.UpdateAfter<UpdateSys::UpdateSystem>();
}

void RewardUISystem::OnCreate() {
    _subs.push_back(Hub::RewardHitAt.Subscribe(
        [this](const SignalsFramework::RewardHitData& hit) { GenerateFlightUI(hit); }));
    // There is no per-tick work; the subscription does not depend on the system being enabled.
    SetEnabled(false);
}

void RewardUISystem::OnDestroy() {
    EntitiesExt::SystemExt::SafeDispose(_subs);
}

void RewardUISystem::GenerateFlightUI(const SignalsFramework::RewardHitData& hit) {
    const glm::vec2 anchored = UI::GameCanvas::WorldToAnchoredPosition(hit.Position);
    const RuntimeSettings::UISettings* settings = RuntimeSettings::Settings::UISettings();
    const auto& tmpl = settings ? settings->RewardTemplate().Asset : nullptr;
    canvas::RectTransform* canvas = UI::GameCanvas::CanvasRT();
    UI::SoftCurrencyPanel* panel = UI::SoftCurrencyPanel::Instance();
    scene::Transform* target = panel ? panel->FlyTowardsTarget() : nullptr;
    UI::RewardFlightUI* popup =
        tmpl && canvas && target ? Pooling::PoolingExt::Pool<UI::RewardFlightUI>(tmpl) : nullptr;
    // Covers both a missing part and a pool that returned no popup. The flag limits the warning to
    // one per system, while the credit is made for each such hit.
    if (!popup) {
        if (!_warnedNoFlight) {
            _warnedNoFlight = true;
            log::Warning(
                "RewardUISystem:: no reward popup can fly (template, pooler, canvas or coin "
                "counter missing): rewards are credited at once");
        }
        Profile::CoinLedger::CreditToBalance(hit.Data.Value);
        return;
    }
    popup->AttachTo(canvas->GetTransform());
    popup->SetPosition(glm::vec3(anchored, 0.0f));
    popup->SetData(hit.Data);
    // The flight starts last, once the popup has its parent, start position and reward data.
    popup->MoveTo(*target);
}

}  // namespace lotmerge::Rewards

LOTMERGE_REGISTER_SYSTEM(lotmerge::Rewards::RewardUISystem);
