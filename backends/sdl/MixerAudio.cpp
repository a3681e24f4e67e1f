#include "backends/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "backends/BackendLog.h"

namespace Zorvik::Backends {

std::unique_ptr<MixerAudio> MixerAudio::Open(AudioRecorder record) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        LogWarning(std::string("no audio device: ") + Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(Channels);
    return std::unique_ptr<MixerAudio>(new MixerAudio(std::move(record)));
}

MixerAudio::~MixerAudio() {
    Mix_HaltChannel(-1);
    chunks_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int MixerAudio::MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* MixerAudio::Chunk(const std::string& path) {
    if (const auto found = chunks_.find(path); found != chunks_.end()) return found->second.get();
    ChunkPtr chunk(Mix_LoadWAV(path.c_str()));
    if (!chunk) LogWarning("cannot load sound " + path + ": " + Mix_GetError());
    // A failed load is kept too, so a missing file is reported once.
    return chunks_.emplace(path, std::move(chunk)).first->second.get();
}

int MixerAudio::ChannelOf(int id) const {
    if (id < 0) return -1;
    for (int channel = 0; channel < Channels; ++channel)
        if (voices_[channel].id == id) return Mix_Playing(channel) ? channel : -1;
    return -1;
}

int MixerAudio::Play(const Engine::AudioClip& clip, float volume, bool loop) {
    if (clip.path.empty()) return -1;
    Mix_Chunk* chunk = Chunk(clip.path);
    if (!chunk) return -1;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= Channels) return -1;
    Mix_Volume(channel, MixerVolume(volume));
    voices_[channel] = {++lastId_, clip.name};
    if (record_) record_("play", clip.name);
    return lastId_;
}

void MixerAudio::Stop(int id) {
    const int channel = ChannelOf(id);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    if (record_) record_("stop", voices_[channel].clip);
}

void MixerAudio::SetVolume(int id, float volume) {
    const int channel = ChannelOf(id);
    if (channel >= 0) Mix_Volume(channel, MixerVolume(volume));
}

bool MixerAudio::IsPlaying(int id) const { return ChannelOf(id) >= 0; }

}  // namespace Zorvik::Backends
