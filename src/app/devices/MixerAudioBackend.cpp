/*
 * Plays clips on SDL2_mixer's channels and hands out voice ids that stay good only while their
 * channel has not been given to another voice. Play turns a clip into a chunk through ChunkFor,
 * starts it on a free channel and records the new id for that channel. The later calls on a voice
 * go through ChannelOf, so a stale id changes nothing. Without an open device Play returns 0, the
 * id that stands for no voice.
 */
#include "app/devices/MixerAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace lotmerge::app {

void MixerAudioBackend::ChunkFree::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

MixerAudioBackend::MixerAudioBackend() {
    // Keeps SDL from installing its own SIGINT and SIGTERM handlers, which would compete with
    // those of QuitSignals. It has to be set before SDL starts up.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warning("Audio:: no audio device ({}); the game goes on silently", SDL_GetError());
        return;
    }
    // Kept apart from _open, because the subsystem can be up while the device fails to open; the
    // destructor then undoes only what succeeded.
    _subsystem = true;
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Warning("Audio:: the audio device does not open ({}); the game goes on silently",
                     Mix_GetError());
        return;
    }
    _open = true;
    Mix_AllocateChannels(kChannels);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    if (Mix_QuerySpec(&frequency, &format, &channels) != 0)
        _frameBytes = (SDL_AUDIO_BITSIZE(format) / 8) * channels;
    // Until _open is set the volume is only stored, so it is applied to the mixer here.
    SetListenerVolume(_volume);
    log::Info("Audio:: device open through SDL2_mixer ({})", SDL_GetCurrentAudioDriver());
}

MixerAudioBackend::~MixerAudioBackend() {
    if (_open) {
        // The order matters: playback stops before any samples go, the views go before the chunks
        // they point into, and the chunks are freed while the mixer is still open.
        Mix_HaltChannel(-1);
        for (auto& view : _views)
            view.reset();
        _chunks.clear();
        Mix_CloseAudio();
    }
    if (_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudioBackend::SetListenerVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    if (_open) Mix_MasterVolume(static_cast<int>(std::lround(_volume * MIX_MAX_VOLUME)));
}

Mix_Chunk* MixerAudioBackend::ChunkFor(const audio::Clip& clip) {
    // The key is the clip's address, so a clip must stay in place, unchanged, for as long as this
    // backend may play it.
    if (const auto it = _chunks.find(&clip); it != _chunks.end()) return it->second.get();
    // The mixer converts a WAV image to the device's format as it loads it.
    const std::vector<std::uint8_t> wav = audio::WriteWav(clip);
    Mix_Chunk* chunk =
        Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
    if (!chunk) log::Warning("Audio:: cannot play {} ({})", clip.Name, Mix_GetError());
    // A failed load is stored too, as null, so the clip is neither converted nor logged again at
    // each Play.
    _chunks.emplace(&clip, ChunkPtr(chunk));
    return chunk;
}

audio::VoiceId MixerAudioBackend::Play(const audio::Clip& clip, const audio::PlayParams& params) {
    if (!_open) return 0;
    Mix_Chunk* chunk = ChunkFor(clip);
    if (!chunk) return 0;
    Mix_Chunk* play = chunk;
    std::unique_ptr<Mix_Chunk> view;
    if (params.StartSample > 0) {
        // Held to the chunk's length, so the view cannot start past the end: at 4 bytes a frame,
        // sample 1,000 is byte 4,000, but in a chunk of 3,000 bytes it becomes 3,000.
        const Uint32 offset = static_cast<Uint32>(std::min<std::size_t>(
            params.StartSample * static_cast<std::size_t>(_frameBytes), chunk->alen));
        view = std::make_unique<Mix_Chunk>();
        // Marks the samples as not the view's own; they belong to the cached chunk.
        view->allocated = 0;
        view->abuf = chunk->abuf + offset;
        view->alen = chunk->alen - offset;
        view->volume = chunk->volume;
        play = view.get();
    }
    const int channel = Mix_PlayChannel(-1, play, params.Loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy
    // Replaces the view left by the channel's previous sound, which the mixer no longer reads. For
    // a sound played from its start this stores null.
    _views[static_cast<std::size_t>(channel)] = std::move(view);
    const audio::VoiceId id = _nextVoice++;
    _voices[static_cast<std::size_t>(channel)] = id;
    // A channel keeps the volume of its last sound, so each new voice sets its own.
    SetVolume(id, params.Volume);
    SetPitch(id, params.Pitch);
    return id;
}

int MixerAudioBackend::ChannelOf(audio::VoiceId voice) const {
    // Free channels hold 0 in _voices, so without this check voice 0 would match one of them.
    if (voice == 0) return -1;
    for (int c = 0; c < kChannels; ++c)
        if (_voices[static_cast<std::size_t>(c)] == voice) return c;
    return -1;
}

bool MixerAudioBackend::IsPlaying(audio::VoiceId voice) const {
    const int channel = ChannelOf(voice);
    // A voice paused by pitch 0 still counts as playing.
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void MixerAudioBackend::SetVolume(audio::VoiceId voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0)
        Mix_Volume(channel,
                   static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerAudioBackend::SetPitch(audio::VoiceId voice, float pitch) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    if (pitch == 0.0f)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

void MixerAudioBackend::Stop(audio::VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    // Forgets the id, so that later calls with it cannot touch the next sound on this channel.
    _voices[static_cast<std::size_t>(channel)] = 0;
}

}  // namespace lotmerge::app
