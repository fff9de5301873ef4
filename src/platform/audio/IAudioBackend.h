#pragma once
// What the game needs from the audio device. The desktop front end plugs in a real backend;
// headless runs and tests keep the null one or a recording one.

namespace lotmerge::audio {

class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // Global gain of everything the listener hears: 0 silent .. 1 full.
    virtual void SetListenerVolume(float volume) = 0;
    virtual float ListenerVolume() const = 0;
};

}  // namespace lotmerge::audio
