/*
 * Keeps a table of the sounds that would be playing, without making any sound, and reports plays
 * and stops to an optional callback. Play hands out the id by which the other methods find a
 * sound. Its end is worked out from the engine's unscaled time, so an ended sound may stay in the
 * table until a later Play prunes it.
 */
#include "backends/RecordingAudio.h"

#include <algorithm>
#include <iterator>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace Zorvik::Backends {

double RecordingAudio::Now() { return Engine::Engine::HasCurrent() ? Engine::Time::unscaledTime() : 0.0; }

// A sound without an end time, such as a looping one, does not finish by itself.
bool RecordingAudio::Finished(const Sound& sound) const { return sound.endsAt && Now() >= *sound.endsAt; }

void RecordingAudio::Prune() {
    std::erase_if(playing_, [this](const auto& entry) { return Finished(entry.second); });
}

int RecordingAudio::Play(const Engine::AudioClip& clip, float volume, bool loop) {
    Prune();
    if (playing_.size() >= MaxSounds) playing_.erase(playing_.begin());
    Sound sound{clip.name, loop, std::nullopt, std::clamp(volume, 0.0f, 1.0f)};
    if (!loop && clip.length > 0) sound.endsAt = Now() + clip.length;
    const int id = ++lastId_;
    playing_.emplace(id, std::move(sound));
    if (record_) record_("play", clip.name);
    return id;
}

void RecordingAudio::Stop(int channel) {
    const auto found = playing_.find(channel);
    if (found == playing_.end()) return;
    const Sound sound = std::move(found->second);
    playing_.erase(found);
    // A sound that had already run out is removed without a stop being recorded.
    if (!Finished(sound) && record_) record_("stop", sound.clip);
}

void RecordingAudio::SetVolume(int channel, float volume) {
    const auto found = playing_.find(channel);
    if (found != playing_.end()) found->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

bool RecordingAudio::IsPlaying(int channel) const {
    const auto found = playing_.find(channel);
    return found != playing_.end() && !Finished(found->second);
}

std::optional<float> RecordingAudio::Volume(int channel) const {
    if (!IsPlaying(channel)) return std::nullopt;
    // IsPlaying has just found the entry, so at() does not throw.
    return playing_.at(channel).volume;
}

}  // namespace Zorvik::Backends
