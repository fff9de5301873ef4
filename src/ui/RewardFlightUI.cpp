/*
 * Carries one payment to the coin counter and credits it on landing. SetData loads the amount and
 * raises _shouldModifySC, MoveTo starts the flight, and the mover's BReached leads to OnArrived,
 * which lands the coins and gives the popup back. Commission rewinds the tweeners, so it has to
 * come before MoveTo.
 */
#include "ui/RewardFlightUI.h"

#include "flow/CoinLedger.h"
#include "platform/rx/ApplicationStreams.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "ui/SoftCurrencyPanel.h"
#include "ui/StringCache.h"

namespace lotmerge::UI {

void RewardFlightUI::Awake() {
    if (Tweening::ABMover* mover = _abMover.Get())
        Disposables().Add(mover->BReached().Subscribe([this](const rx::Unit&) { OnArrived(); }));
    // Quitting saves the profile: what is still in the air is credited first.
    Disposables().Add(rx::OnApplicationQuitting().Subscribe([this](const rx::Unit&) {
        // Popups that owe nothing are left as they are.
        if (_shouldModifySC) Decommission();
    }));
}

void RewardFlightUI::AttachTo(scene::Transform& parent) {
    Object().SetParent(&parent.Object(), false);
    scene::Transform& t = Object().GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void RewardFlightUI::SetPosition(glm::vec3 pos) {
    if (canvas::RectTransform* rect = _transform.Get()) rect->SetAnchoredPosition({pos.x, pos.y});
}

void RewardFlightUI::SetData(const Rewards::RewardData& data) {
    _data = data;
    _shouldModifySC = true;
    if (canvas::Text* text = _rewardText.Get())
        text->SetText(StringCache::CachedString(data.Value));
}

void RewardFlightUI::MoveTo(scene::Transform& trm) {
    // Point B is set before the tweeners start, so the flight does not set off towards the target
    // of an earlier use.
    if (Tweening::ABMover* mover = _abMover.Get()) mover->SetPointB(trm);
    for (const auto& ref : _allTweeners)
        if (Tweening::ABTweener* t = ref.Get()) t->DoB();
}

void RewardFlightUI::OnArrived() {
    // Lowers the flag, so the Land inside Decommission finds nothing left to credit.
    Land();
    Decommission();
}

void RewardFlightUI::Land() {
    if (!_shouldModifySC) return;
    // Cleared before the credit, so a call that comes back here meanwhile cannot pay twice. The
    // balance is credited even when there is no panel to animate.
    _shouldModifySC = false;
    Profile::CoinLedger::CreditToBalance(_data.Value);
    if (SoftCurrencyPanel* panel = SoftCurrencyPanel::Instance())
        panel->AnimateFromCurrentToProfile(_delayBeforeAnim, _counterAnimDuration);
}

void RewardFlightUI::Commission() {
    for (const auto& ref : _allTweeners)
        if (Tweening::ABTweener* t = ref.Get()) {
            t->Stop();
            t->ForceA();
        }
    PoolElement::Commission();
}

void RewardFlightUI::Decommission() {
    // A second call, for instance at quit after the popup has already gone back, ends here.
    if (!IsCommissioned()) return;
    // Taken back before it arrived: the payment is credited rather than dropped.
    Land();
    // Hidden before the tweeners are rewound, so the jump back to A is not seen.
    Object().SetActive(false);
    for (const auto& ref : _allTweeners)
        if (Tweening::ABTweener* t = ref.Get()) {
            t->Stop();
            t->ForceA();
        }
    PoolElement::Decommission();
}

void RewardFlightUI::ReadFields(scene::FieldReader& f) {
    f.Read("delayBeforeAnim", _delayBeforeAnim);
    f.Read("counterAnimDuration", _counterAnimDuration);
    f.Read("rewardText", _rewardText);
    f.Read("abMover", _abMover);
    f.Read("allTweeners", _allTweeners);
    f.Read("transform", _transform);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::RewardFlightUI, "RewardFlightUI")
