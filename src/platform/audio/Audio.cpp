/*
 * Passes listener volume calls to the current backend and keeps one process-wide map of play
 * counts. Because Backend() puts the null backend in place of a null pointer, callers need no
 * check. The volume lives in the backend, so after SetBackend the new backend's own value is read.
 */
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

std::map<std::string, int, std::less<>>& Counts() {
    static std::map<std::string, int, std::less<>> counts;
    return counts;
}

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

void CountPlay(std::string_view clip) {
    auto& counts = Counts();
    auto it = counts.find(clip);
    // The lookup works on the string_view itself; a std::string is built just for a clip's first
    // play.
    if (it == counts.end()) it = counts.emplace(std::string(clip), 0).first;
    ++it->second;
}

const std::map<std::string, int, std::less<>>& PlaysPerClip() {
    return Counts();
}

void ResetPlayCounts() {
    Counts().clear();
}

}  // namespace lotmerge::audio
