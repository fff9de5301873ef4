#include "platform/audio/Audio.h"

#include <algorithm>

#include "platform/audio/NullAudioBackend.h"

namespace lotmerge::audio {
namespace {

NullAudioBackend& NullBackend() {
    static NullAudioBackend backend;
    return backend;
}

IAudioBackend* current = nullptr;

}  // namespace

void SetBackend(IAudioBackend* backend) {
    current = backend;
}

IAudioBackend& Backend() {
    return current ? *current : NullBackend();
}

void SetListenerVolume(float volume) {
    Backend().SetListenerVolume(std::clamp(volume, 0.0f, 1.0f));
}

float ListenerVolume() {
    return Backend().ListenerVolume();
}

}  // namespace lotmerge::audio
