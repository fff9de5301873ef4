/*
 * Animates fill bars and feeds them from level events. ProgressBarUI is the base: it stores a
 * target fill and registers for updates only while the image has yet to reach it. A segment wraps
 * one such bar, and the multi-segment row pools segments and sets each to full or empty. The two
 * level components translate hub signals into calls on a single bar or on a row.
 */
#include "ui/ProgressBars.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "frame/Hub.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/FieldReader.h"
#include "platform/scene/SceneObject.h"
#include "support/pooling/PoolingExt.h"
#include "support/pooling/TemplateLibrary.h"
#include "support/update/UpdateSystemExt.h"

namespace lotmerge::UI {

using SignalsFramework::Hub;

namespace {

// The tolerance is relative, a millionth of the larger magnitude: about 0.000001 near 1. The tiny
// floor is needed at zero, where the relative part vanishes and the strict comparison would call 0
// and 0 different.
bool Approximately(float a, float b) {
    const float scale = std::max(std::fabs(a), std::fabs(b));
    return std::fabs(a - b) <
           std::max(0.000001f * scale, 8.0f * std::numeric_limits<float>::denorm_min());
}

}  // namespace

// ---- one bar ----

ProgressBarUI::~ProgressBarUI() {
    // Removes the bar from the update system before its memory goes away.
    UpdateSys::UpdateSystemExt::Forget(this);
}

float ProgressBarUI::Fill() const {
    const canvas::Image* image = _progressBar.Get();
    return image ? image->FillAmount() : 0.0f;
}

void ProgressBarUI::ProgressChanged(float percentage, bool isInstant) {
    // Stored even if the bar is inactive and can't register; OnEnable compares against it later
    // and catches up.
    _fillToValue = percentage;
    if (isInstant) {
        if (canvas::Image* image = _progressBar.Get()) image->SetFillAmount(percentage);
        // Ends an animation still under way, which has nothing left to do now that the image is at
        // the target.
        Unregister();
        return;
    }
    Register();
}

void ProgressBarUI::OnEnable() {
    // Picks up a change that arrived while the bar was disabled.
    if (_progressBar && !Approximately(Fill(), _fillToValue)) Register();
}

void ProgressBarUI::Register() {
    if (_registered || !IsActiveAndEnabled()) return;
    _registered = true;
    UpdateSys::UpdateSystemExt::StartUpdate(this);
}

void ProgressBarUI::Unregister() {
    if (!_registered) return;
    _registered = false;
    UpdateSys::UpdateSystemExt::StopUpdate(this);
}

void ProgressBarUI::OnSystemUpdate(float deltaTime) {
    if (!_registered) return;
    canvas::Image* image = _progressBar.Get();
    // The image can disappear during an animation; without this exit the bar would go on being
    // updated for nothing.
    if (!image) {
        Unregister();
        return;
    }
    const float fill = image->FillAmount();
    const float step = _fillSpeed * deltaTime;
    // Moves by at most one step and stops at the target in either direction: from 0.2 towards 0.5
    // with a step of 0.1 it passes 0.3 and 0.4, and a larger step can't overshoot.
    const float next = fill < _fillToValue ? std::min(fill + step, _fillToValue)
                                           : std::max(fill - step, _fillToValue);
    image->SetFillAmount(next);
    if (Approximately(image->FillAmount(), _fillToValue)) Unregister();
}

void ProgressBarUI::ReadFields(scene::FieldReader& f) {
    f.Read("fillSpeed", _fillSpeed);
    f.Read("progressBar", _progressBar);
}

// ---- a pooled segment ----

void ProgressBarSegment::SetValue(float fillAmount, bool isInstant) {
    if (ProgressBarUI* bar = _progressBar.Get()) bar->ProgressChanged(fillAmount, isInstant);
}

void ProgressBarSegment::AttachTo(scene::Transform& parent) {
    // Keeping the world placement has no lasting effect, since the local position, rotation and
    // scale are all overwritten next.
    Object().SetParent(&parent.Object(), true);
    scene::Transform& t = GetTransform();
    t.SetLocalPosition(glm::vec3(0.0f));
    // glm takes w first, so this is the identity rotation.
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale(glm::vec3(1.0f));
}

void ProgressBarSegment::ReadFields(scene::FieldReader& f) {
    f.Read("progressBar", _progressBar);
}

// ---- a row of segments ----

void ProgressBarMultiSegmentUI::SetSegmentCount(int segmentCount) {
    // A negative count becomes zero; cast directly to an unsigned type, it would turn into a huge
    // one.
    const std::size_t want = static_cast<std::size_t>(std::max(segmentCount, 0));
    // Surplus segments leave from the back, so the remaining ones keep their order. An entry whose
    // object is gone is simply dropped.
    while (_segments.size() > want) {
        if (ProgressBarSegment* s = _segments.back().Get()) s->Decommission();
        _segments.pop_back();
    }
    scene::Transform* content = _content.Get();
    if (!_segmentTemplate && !_segmentTemplatePath.empty()) {
        _segmentTemplate = Templates::TemplateLibrary::Global().Get(_segmentTemplatePath);
        if (!_segmentTemplate)
            log::Error(
                "ProgressBarMultiSegmentUI:: '{}': the segment template '{}' cannot be "
                "loaded",
                Object().Path(), _segmentTemplatePath);
        // Cleared whether or not the load worked, so there is a single attempt and at most one
        // error logged for a path.
        _segmentTemplatePath.clear();
    }
    while (_segments.size() < want && _segmentTemplate && content) {
        auto* segment = Pooling::PoolingExt::Pool<ProgressBarSegment>(_segmentTemplate);
        // The row would not grow without a segment, so carrying on would loop forever.
        if (!segment) break;
        segment->AttachTo(*content);
        _segments.emplace_back(*segment);
    }
    // Covers kept segments as well as new ones, because either may still show an earlier fill.
    for (const auto& ref : _segments)
        if (ProgressBarSegment* s = ref.Get()) s->SetValue(0.0f, true);
}

// Makes the first segmentCount segments full and the rest empty: 2 in a row of 5 fills indices 0
// and 1 and empties 2 to 4. A count beyond the row fills it all, and zero or less empties it. The
// first flag applies to the full segments, the second to the empty ones.
void ProgressBarMultiSegmentUI::FillFirst(int segmentCount, bool fillInstant,
                                          bool fillInstantZero) {
    for (std::size_t i = 0; i < _segments.size(); ++i)
        if (ProgressBarSegment* s = _segments[i].Get()) {
            // The index is cast to int so that a negative count compares correctly.
            const bool full = static_cast<int>(i) < segmentCount;
            s->SetValue(full ? 1.0f : 0.0f, full ? fillInstant : fillInstantZero);
        }
}

void ProgressBarMultiSegmentUI::ReadFields(scene::FieldReader& f) {
    f.Read("content", _content);
    std::string segmentTemplate;
    // The field may be absent, which leaves the template as it was; a name that can't be loaded is
    // reported as a failure of the field.
    if (f.Read("segmentTemplate", segmentTemplate)) {
        _segmentTemplate = Templates::TemplateLibrary::Global().Get(segmentTemplate);
        if (!_segmentTemplate) f.Fail("segmentTemplate", "names a template that cannot be loaded");
    }
}

// ---- the level's bars ----

void LevelProgressBarSingle::Awake() {
    // Empties the bar without animation, so the new level does not start by draining the old
    // progress.
    Disposables().Add(Hub::GenerateLevel.Subscribe([this](const Levels::LevelData* const&) {
        if (ProgressBarUI* bar = _progressBar.Get()) bar->ProgressChanged(0.0f, true);
    }));
    Disposables().Add(Hub::LevelProgressChanged.Subscribe(
        [this](const SignalsFramework::Subject<float, bool>::Data& d) {
            // The signal carries the fill fraction first and the instant flag second, in the order
            // ProgressChanged takes them.
            if (ProgressBarUI* bar = _progressBar.Get()) bar->ProgressChanged(d.X1, d.X2);
        }));
}

void LevelProgressBarSingle::ReadFields(scene::FieldReader& f) {
    f.Read("progressBar", _progressBar);
}

void LevelProgressBarSegmented::Awake() {
    Disposables().Add(
        Hub::LevelGenerationCompleted.Subscribe([this](const SignalsFramework::LevelMetaData&) {
            _totalStages = 0;
            if (ProgressBarMultiSegmentUI* row = _progressBar.Get()) {
                row->SetSegmentCount(_totalStages);
                row->FillFirst(0, true, true);
            }
        }));
    // The product is rounded down, so a segment turns full only once its whole share is reached.
    // Both flags are false, so filling and emptying are animated.
    Disposables().Add(Hub::LevelProgressChanged.Subscribe(
        [this](const SignalsFramework::Subject<float, bool>::Data& d) {
            if (ProgressBarMultiSegmentUI* row = _progressBar.Get())
                row->FillFirst(static_cast<int>(std::floor(_totalStages * d.X1)), false, false);
        }));
}

void LevelProgressBarSegmented::ReadFields(scene::FieldReader& f) {
    f.Read("progressBar", _progressBar);
    f.Read("totalStages", _totalStages);
}

}  // namespace lotmerge::UI

LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::ProgressBarUI, "ProgressBarUI")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::ProgressBarSegment, "ProgressBarSegment")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::ProgressBarMultiSegmentUI, "ProgressBarMultiSegmentUI")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::LevelProgressBarSingle, "LevelProgressBarSingle")
LOTMERGE_REGISTER_COMPONENT(lotmerge::UI::LevelProgressBarSegmented, "LevelProgressBarSegmented")
