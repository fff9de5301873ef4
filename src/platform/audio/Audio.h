#pragma once
// The process-wide audio backend (the null backend until the front end or a test sets one)
// and the engine's global listener volume.

#include "platform/audio/IAudioBackend.h"

namespace lotmerge::audio {

// Not owned; nullptr goes back to the null backend.
void SetBackend(IAudioBackend* backend);
IAudioBackend& Backend();

// Clamped to 0..1.
void SetListenerVolume(float volume);
float ListenerVolume();

}  // namespace lotmerge::audio
