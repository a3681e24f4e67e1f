#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/Audio.h"

namespace Zorvik::Backends {

// Told of every sound started ("play") and stopped ("stop") with the clip's name.
using AudioRecorder = std::function<void(const std::string& call, const std::string& clip)>;

// Plays nothing and reports what would be heard. A looping sound plays until it is stopped; a
// one-shot until its clip's length has passed on the engine's unscaled clock, or until it is stopped
// when the length is unknown. As on the mixer, at most MaxSounds play at once: one more replaces the
// oldest. Ids are never reused.
class RecordingAudio final : public Engine::IAudioDevice {
public:
    static constexpr std::size_t MaxSounds = 32;

    explicit RecordingAudio(AudioRecorder record = {}) : record_(std::move(record)) {}

    int Play(const Engine::AudioClip& clip, float volume, bool loop) override;
    void Stop(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsPlaying(int channel) const override;

    // The volume of a playing sound.
    std::optional<float> Volume(int channel) const;

private:
    struct Sound {
        std::string clip;
        bool loop = false;
        std::optional<double> endsAt;
        float volume = 1;
    };

    static double Now();
    bool Finished(const Sound& sound) const;
    void Prune();

    AudioRecorder record_;
    std::map<int, Sound> playing_;
    int lastId_ = -1;
};

}  // namespace Zorvik::Backends
