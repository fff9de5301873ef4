/*
 * Writes the progress day plus one into a single text element; both hub subscriptions and the
 * enable callback go through Refresh, which reads the profile anew.
 */
#include "ui/DayPanel.h"

#include "flow/PlayerProfile.h"
#include "frame/Hub.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "ui/StringCache.h"

namespace lotmerge::UI {

using SignalsFramework::Hub;

void DayPanel::Awake() {
    Disposables().Add(Hub::LoadLevel.Subscribe([this](const rx::Unit&) { Refresh(); }));
    Disposables().Add(Hub::LoadNextDay.Subscribe([this](const rx::Unit&) { Refresh(); }));
}

void DayPanel::Refresh() {
    // Progress day 0 is shown as 1; without a text element the call does nothing.
    if (canvas::Text* text = _dayValueText.Get())
        text->SetText(StringCache::CachedString(Profile::PlayerProfile::ProgressDay() + 1));
}

void DayPanel::ReadFields(scene::FieldReader& f) {
    f.Read("dayValueText", _dayValueText);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::DayPanel, "DayPanel")
