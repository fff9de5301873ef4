/*
 * Places, shows and hides the tutorials' finger on the canvas. Calls check for an entity that
 * carries both TutorialUI and TutorialData, then act on the live TutorialUI instance. The sweep
 * clock is kept in that entity's TutorialData and not here, so tutorials that share an entity
 * manager share the clock too.
 */
#include "flow/TutorialFinger.h"

#include <cmath>

#include "content/settings/Settings.h"
#include "content/settings/UISettings.h"
#include "frame/Components.h"
#include "ui/GameCanvas.h"
#include "ui/TutorialUI.h"

namespace lotmerge::Tutorials {

float SweepFraction(double timeElapsed, float duration) {
    float f = static_cast<float>(timeElapsed) / duration;
    // With a duration of 0 the first tick can compute 0 / 0, a NaN, which fails both comparisons
    // and so needs its own test.
    if (f > 1.0f || std::isnan(f)) f = 1.0f;
    if (f < 0.0f) f = 0.0f;
    return f;
}

float SweepDuration() {
    const RuntimeSettings::UISettings* settings = RuntimeSettings::Settings::UISettings();
    return settings ? settings->TutorialScrollDuration() : 1.0f;
}

TutorialFinger::TutorialFinger(ecs::EntityManager& em)
    : _em(&em),
      _query(em.CreateEntityQuery(
          ecs::QueryDesc().ReadOnly<ecs::Managed<UI::TutorialUI>>().All<TutorialData>())) {}

UI::TutorialUI* TutorialFinger::Get() const {
    return _query.IsEmpty() ? nullptr : UI::TutorialUI::Instance();
}

void TutorialFinger::Sweep(glm::vec3 a, glm::vec3 b, float deltaSeconds) {
    UI::TutorialUI* ui = UI::TutorialUI::Instance();
    if (!ui) return;
    for (const ecs::Entity e : _query.ToEntityArray()) {
        // The query may also match a finger that is not the live one; its clock must not advance.
        if (_em->GetManagedComponent<UI::TutorialUI>(e) != ui) continue;
        TutorialData& data = _em->GetComponent<TutorialData>(e);
        data.TimeElapsed += deltaSeconds;
        const float f = SweepFraction(data.TimeElapsed, SweepDuration());
        ui->SetAnchoredPos(UI::GameCanvas::WorldToAnchoredPosition(a + (b - a) * f));
        // Time past the end is dropped: with a duration of 1, 0.95 + 0.1 shows the end point, and
        // the next tick starts from 0.
        if (f >= 1.0f) data.TimeElapsed = 0.0;
        ui->Toggle(true);
        return;
    }
}

void TutorialFinger::PulseAt(glm::vec3 p) {
    if (UI::TutorialUI* ui = Get()) {
        ui->DoScaleUpDownAnim();
        ui->SetAnchoredPos(UI::GameCanvas::WorldToAnchoredPosition(p));
    }
}

void TutorialFinger::Hide() {
    if (UI::TutorialUI* ui = Get()) ui->Toggle(false);
}

void TutorialFinger::StopPulseAndHide() {
    if (UI::TutorialUI* ui = Get()) {
        ui->StopScaleAnim();
        ui->Toggle(false);
    }
}

}  // namespace lotmerge::Tutorials
