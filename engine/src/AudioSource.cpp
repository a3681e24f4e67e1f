/*
 * Plays one main clip on a remembered channel and overlapping one-shots on channels of their own,
 * through the current engine's audio device. The last applied volume and mute are kept beside the
 * fields, so Update can pass on a change made without the setters. Disabling or destroying the
 * component stops every channel it still holds.
 */
#include "engine/AudioSource.h"

#include <algorithm>

#include "engine/Engine.h"

namespace Zorvik::Engine {

IAudioDevice* AudioSource::Device() { return Engine::HasCurrent() ? Engine::Current().Audio() : nullptr; }

void AudioSource::Play() {
    IAudioDevice* device = Device();
    if (!device || !clip) return;
    // The old channel must be stopped before its number is overwritten, or Stop could no longer
    // reach it.
    if (channel_ >= 0) device->Stop(channel_);
    channel_ = device->Play(*clip, EffectiveVolume(), loop);
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::PlayOneShot(const AudioClip& oneShot, float volumeScale) {
    IAudioDevice* device = Device();
    if (!device || mute) return;
    // Finished one-shots are forgotten here, so the list does not grow with each sound played.
    std::erase_if(oneShots_, [device](int channel) { return !device->IsPlaying(channel); });
    const int channel = device->Play(oneShot, volume * volumeScale, false);
    if (channel >= 0) oneShots_.push_back(channel);
}

void AudioSource::Stop() {
    IAudioDevice* device = Device();
    if (device) {
        if (channel_ >= 0) device->Stop(channel_);
        for (const int channel : oneShots_) device->Stop(channel);
    }
    channel_ = -1;
    oneShots_.clear();
}

bool AudioSource::IsPlaying() const {
    const IAudioDevice* device = Device();
    if (!device) return false;
    if (channel_ >= 0 && device->IsPlaying(channel_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [device](int channel) { return device->IsPlaying(channel); });
}

void AudioSource::SetVolume(float value) {
    volume = value;
    ApplyVolume();
}

void AudioSource::SetMute(bool value) {
    mute = value;
    ApplyVolume();
}

// The main channel follows both fields. One-shots keep the volume they started with and are only
// silenced at the moment mute turns on; unmuting does not bring them back.
void AudioSource::ApplyVolume() {
    if (volume == appliedVolume_ && mute == appliedMute_) return;
    IAudioDevice* device = Device();
    if (device && channel_ >= 0) device->SetVolume(channel_, EffectiveVolume());
    if (device && mute && !appliedMute_)
        for (const int channel : oneShots_) device->SetVolume(channel, 0);
    appliedVolume_ = volume;
    appliedMute_ = mute;
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::Update() { ApplyVolume(); }

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace Zorvik::Engine
