#pragma once

#include <optional>
#include <vector>

#include "engine/Audio.h"
#include "engine/Component.h"

namespace Zorvik::Engine {

// Plays sounds through the engine's audio device: its own clip with Play, once or looping, and any
// number of one-shots beside it. Everything it started stops when it is disabled or destroyed.
// Without an audio device it does nothing.
class AudioSource : public Component {
public:
    std::optional<AudioClip> clip;
    float volume = 1;
    bool loop = false;
    // A muted clip keeps playing silently, so unmuting a loop resumes it; one-shots are skipped.
    bool mute = false;
    // Plays the clip each time the source becomes enabled.
    bool playOnAwake = false;

    // Starts the clip from its beginning, stopping it first if it was playing.
    void Play();
    void PlayOneShot(const AudioClip& oneShot, float volumeScale = 1);
    // Stops the clip and the one-shots.
    void Stop();
    // True while the clip or a one-shot plays.
    bool IsPlaying() const;
    void SetVolume(float value);
    void SetMute(bool value);

protected:
    void OnEnable() override;
    // Carries changes made straight to volume and mute over to the playing clip.
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    static IAudioDevice* Device();
    float EffectiveVolume() const { return mute ? 0.0f : volume; }
    void ApplyVolume();

    int channel_ = -1;
    float appliedVolume_ = 1;
    bool appliedMute_ = false;
    std::vector<int> oneShots_;
};

}  // namespace Zorvik::Engine
