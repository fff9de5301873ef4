#pragma once
// The level's progress bars. ProgressBarUI fills an image towards a target at a fill speed
// (fraction per second) in the managed update loop, registered only while it is enabled and
// its fill differs from the target. A row of pooled segments (ProgressBarMultiSegmentUI) fills
// its first segments. LevelProgressBarSingle and LevelProgressBarSegmented follow the level
// conditions' LevelProgressChanged.

#include <memory>
#include <string>
#include <vector>

#include "platform/canvas/Image.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Template.h"
#include "support/pooling/IGenericPoolElement.h"
#include "support/update/Updatables.h"

namespace lotmerge::UI {

class ProgressBarUI : public scene::Component, public UpdateSys::IUpdatable {
public:
    ~ProgressBarUI() override;

    // Target = `percentage` (0..1); at once when `isInstant`, otherwise at the fill speed.
    void ProgressChanged(float percentage, bool isInstant);
    float Fill() const;
    float Target() const { return _fillToValue; }
    bool IsMoving() const { return _registered; }

    void OnSystemUpdate(float deltaTime) override;
    void ReadFields(scene::FieldReader& f) override;

protected:
    void OnEnable() override;
    void OnDisable() override { Unregister(); }

private:
    void Register();
    void Unregister();

    float _fillSpeed = 1.0f;
    scene::Ref<canvas::Image> _progressBar;
    float _fillToValue = 0.0f;
    bool _registered = false;
};

class ProgressBarSegment : public Pooling::PoolElement {
public:
    void SetValue(float fillAmount, bool isInstant);
    // Parent = `parent` (keeping the world position), last among its siblings, then local
    // position zero, rotation identity and scale one.
    void AttachTo(scene::Transform& parent);
    ProgressBarUI* Bar() const { return _progressBar.Get(); }

    void ReadFields(scene::FieldReader& f) override;

private:
    scene::Ref<ProgressBarUI> _progressBar;
};

class ProgressBarMultiSegmentUI : public scene::Component {
public:
    // Makes the row hold exactly `segmentCount` segments, every one empty.
    void SetSegmentCount(int segmentCount);
    // The first `segmentCount` segments full, the others empty.
    void FillFirst(int segmentCount, bool fillInstant, bool fillInstantZero);
    std::size_t SegmentCount() const { return _segments.size(); }
    ProgressBarSegment* Segment(std::size_t i) const { return _segments.at(i).Get(); }

    void ReadFields(scene::FieldReader& f) override;

private:
    scene::Ref<scene::Transform> _content;
    std::string _segmentTemplatePath;
    std::shared_ptr<const scene::Template> _segmentTemplate;  // found on first use
    std::vector<scene::Ref<ProgressBarSegment>> _segments;
};

class LevelProgressBarSingle : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;

private:
    scene::Ref<ProgressBarUI> _progressBar;
};

class LevelProgressBarSegmented : public scene::Component {
public:
    void ReadFields(scene::FieldReader& f) override;

protected:
    void Awake() override;

private:
    scene::Ref<ProgressBarMultiSegmentUI> _progressBar;
    int _totalStages = 0;
};

}  // namespace lotmerge::UI
