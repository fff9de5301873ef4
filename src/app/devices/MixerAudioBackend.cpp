#include "app/devices/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace lotmerge::app {

MixerAudioBackend::MixerAudioBackend() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning("Audio:: no audio device ({}); the game goes on silently", SDL_GetError());
        return;
    }
    _subsystem = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Warning("Audio:: the audio device does not open ({}); the game goes on silently",
                     Mix_GetError());
        return;
    }
    _open = true;
    SetListenerVolume(_volume);
    log::Info("Audio:: device open through SDL2_mixer ({})", SDL_GetCurrentAudioDriver());
}

MixerAudioBackend::~MixerAudioBackend() {
    if (_open) Mix_CloseAudio();
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::SetListenerVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_open) Mix_MasterVolume(static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
}

}  // namespace lotmerge::app
