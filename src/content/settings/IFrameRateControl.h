#pragma once
// The engine's frame-rate settings as SettingsManager sets them; the engine provides one.

namespace lotmerge::RuntimeSettings {

class IFrameRateControl {
public:
    virtual ~IFrameRateControl() = default;

    virtual void SetTargetFrameRate(int framesPerSecond) = 0;
    virtual void SetVSync(bool enabled) = 0;
};

}  // namespace lotmerge::RuntimeSettings
