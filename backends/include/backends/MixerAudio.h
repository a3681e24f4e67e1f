#pragma once

#include <SDL_mixer.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "backends/RecordingAudio.h"
#include "engine/Audio.h"

namespace Zorvik::Backends {

// Sound through SDL2_mixer. The ids handed out are never reused, so a stale id cannot stop a newer
// sound that took over the same mixer channel.
class MixerAudio final : public Engine::IAudioDevice {
public:
    static constexpr int Channels = 32;

    // Null when no audio device can be opened.
    static std::unique_ptr<MixerAudio> Open(AudioRecorder record = {});
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // -1 when the clip's file cannot be loaded or every channel is busy.
    int Play(const Engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;

private:
    struct ChunkFreer {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    using ChunkPtr = std::unique_ptr<Mix_Chunk, ChunkFreer>;
    struct Voice {
        int id = -1;
        std::string clip;
    };

    explicit MixerAudio(AudioRecorder record) : record_(std::move(record)) {}
    Mix_Chunk* Chunk(const std::string& path);
    // The mixer channel still playing the sound with this id, or -1.
    int ChannelOf(int id) const;
    static int MixerVolume(float volume);

    AudioRecorder record_;
    std::unordered_map<std::string, ChunkPtr> chunks_;
    std::array<Voice, Channels> voices_;
    int lastId_ = -1;
};

}  // namespace Zorvik::Backends
