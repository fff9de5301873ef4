#pragma once
// Shows the day number (the profile's progress day plus one) when enabled and whenever a level
// is loaded or a new day begins.

#include "platform/canvas/Text.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace lotmerge::UI {

class DayPanel : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;
    void OnEnable() override { Refresh(); }

private:
    void Refresh();

    scene::Ref<canvas::Text> _dayValueText;
};

}  // namespace lotmerge::UI
