#pragma once
// An audio backend and a haptics backend made and plugged in for the life of this object, and
// plugged out again (back to the null ones) when it goes: the window's devices, or the
// recording ones of a headless run.

#include "platform/audio/Audio.h"
#include "platform/haptics/Haptics.h"

namespace lotmerge::app {

template <typename AudioBackend, typename HapticsBackend>
class PluggedDevices {
public:
    PluggedDevices() {
        audio::SetBackend(&_audio);
        haptics::SetBackend(&_haptics);
    }
    ~PluggedDevices() {
        audio::SetBackend(nullptr);
        haptics::SetBackend(nullptr);
    }
    PluggedDevices(const PluggedDevices&) = delete;
    PluggedDevices& operator=(const PluggedDevices&) = delete;

private:
    AudioBackend _audio;
    HapticsBackend _haptics;
};

}  // namespace lotmerge::app
