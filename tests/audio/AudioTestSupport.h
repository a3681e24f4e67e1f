#pragma once

#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerSettings.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace Zorvik::Audio::Testing {

// Plays nothing and keeps a log of "play Clip" / "stop Clip". A sound plays until it is stopped or
// Finish says it ran out, so tests decide when a player falls idle.
class FakeAudioDevice final : public Engine::IAudioDevice {
public:
    int Play(const Engine::AudioClip& clip, float volume, bool loop) override {
        const int channel = ++lastChannel_;
        playing_[channel] = clip.name;
        volumes_[channel] = volume;
        loops_[channel] = loop;
        calls_.push_back("play " + clip.name);
        return channel;
    }
    void Stop(int channel) override {
        const auto found = playing_.find(channel);
        if (found == playing_.end()) return;
        calls_.push_back("stop " + found->second);
        playing_.erase(found);
    }
    void SetVolume(int channel, float volume) override { volumes_[channel] = volume; }
    bool IsPlaying(int channel) const override { return playing_.contains(channel); }

    // The sounds of this clip come to their end.
    void Finish(std::string_view clip) {
        std::erase_if(playing_, [clip](const auto& entry) { return entry.second == clip; });
    }
    bool Playing(std::string_view clip) const { return ChannelOf(clip) >= 0; }
    // The volume and loop flag of a playing clip.
    float VolumeOf(std::string_view clip) const { return volumes_.at(ChannelOf(clip)); }
    bool Loops(std::string_view clip) const { return loops_.at(ChannelOf(clip)); }
    // The calls since the last Take.
    std::vector<std::string> Take() { return std::exchange(calls_, {}); }

private:
    int ChannelOf(std::string_view clip) const {
        for (const auto& [channel, name] : playing_)
            if (name == clip) return channel;
        return -1;
    }

    std::map<int, std::string> playing_;
    std::map<int, float> volumes_;
    std::map<int, bool> loops_;
    std::vector<std::string> calls_;
    int lastChannel_ = 0;
};

// An engine with the fake device, an in-memory preference store with the secured facade on it,
// captured warnings, and the session's switches on again afterwards.
class AudioEnvironment {
    // First in, last out: the engine's teardown may still log.
    Engine::Log log_;

public:
    AudioEnvironment() {
        log_.SetWritesToStderr(false);
        log_.AddListener(
            [this](Engine::LogLevel level, std::string_view line) {
                if (level >= Engine::LogLevel::Warning) warnings.emplace_back(line);
            },
            Engine::LogLevel::Warning);
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        engine.SetAudio(&device);
    }
    ~AudioEnvironment() {
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }
    AudioEnvironment(const AudioEnvironment&) = delete;
    AudioEnvironment& operator=(const AudioEnvironment&) = delete;

    // Frames of 1/60 s on the manual clock until `seconds` more have passed.
    void RunFor(double seconds) {
        const long long frames = std::llround(seconds * 60);
        for (long long i = 0; i < frames; ++i) engine.Frame(1.0 / 60);
    }

    bool Warned(std::string_view part) const {
        for (const std::string& line : warnings)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    Engine::Prefs prefs;
    FakeAudioDevice device;
    // A fresh record for each environment: music and effects on.
    Core::PlayerSettings settings;
    Engine::Engine engine;
    std::vector<std::string> warnings;
};

}  // namespace Zorvik::Audio::Testing
