#pragma once

#include <SDL_audio.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backends/RecordingAudio.h"
#include "engine/Audio.h"

namespace Zorvik::Backends {

// Sound through SDL's own audio device: each WAV clip is converted once to the device's format and
// the playing ones are mixed in SDL's audio callback, so no mixer library with its many decoders is
// loaded. The ids handed out are never reused, so a stale id cannot stop a newer sound that took over
// the same channel.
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
    using Samples = std::vector<Uint8>;
    struct Voice {
        int id = -1;
        std::string clip;
        // Null while the channel is free.
        const Samples* samples = nullptr;
        std::size_t position = 0;
        int volume = SDL_MIX_MAXVOLUME;
        bool loop = false;
    };

    explicit MixerAudio(AudioRecorder record) : record_(std::move(record)) {}
    const Samples* Load(const std::string& path);
    // The channel still playing the sound with this id, or -1; the device must be locked.
    int ChannelOf(int id) const;
    static int MixerVolume(float volume);
    static void MixCallback(void* self, Uint8* stream, int length);
    void Mix(Uint8* stream, std::size_t length);

    AudioRecorder record_;
    SDL_AudioDeviceID device_ = 0;
    SDL_AudioSpec spec_{};
    // Null for a clip that failed to load, so a missing file is reported once.
    std::unordered_map<std::string, std::unique_ptr<Samples>> clips_;
    // Shared with the audio callback: touched only while the device is locked.
    std::array<Voice, Channels> voices_;
    int lastId_ = -1;
};

}  // namespace Zorvik::Backends
