#pragma once
// The process-wide audio backend (the null backend until the front end or a test sets one),
// the engine's global listener volume, and how often each clip was started.

#include <map>
#include <string>
#include <string_view>

#include "platform/audio/IAudioBackend.h"

namespace lotmerge::audio {

// Not owned; nullptr goes back to the null backend.
void SetBackend(IAudioBackend* backend);
IAudioBackend& Backend();

// Clamped to 0..1.
void SetListenerVolume(float volume);
float ListenerVolume();

// Plays started per clip name since the last reset (whether a device heard them or not).
void CountPlay(std::string_view clip);
const std::map<std::string, int, std::less<>>& PlaysPerClip();
void ResetPlayCounts();

}  // namespace lotmerge::audio
