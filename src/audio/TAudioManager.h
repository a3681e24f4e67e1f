#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Audio.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Object.h"

namespace Zorvik::Audio {

// A player known by name, in the category its switch silences.
struct AudioSourceData {
    std::string name;
    // "sfx" or "music".
    std::string category;
    Engine::Ref<Engine::AudioSource> audioSource;
};

// Clips under one name; a clip without a file (empty path) counts as not loaded.
struct AudioGroup {
    std::string name;
    std::vector<Engine::AudioClip> audioClips;
};

struct AudioGroupMasterData {
    std::vector<AudioGroup> audioGroups;
};

// The audio service that addresses players by name and clips by name within groups. Its sound and
// music switches are the plain preferences "sound" and "music" (1 on, 0 off). Main thread only.
class TAudioManager : public Engine::Component {
public:
    static constexpr std::string_view SfxCategory = "sfx";
    static constexpr std::string_view MusicCategory = "music";

    // Set before the manager wakes.
    std::vector<AudioSourceData> audioSources;
    std::shared_ptr<const AudioGroupMasterData> audioGroupMasterData;

    bool IsSoundOn() const { return soundOn_; }
    bool IsMusicOn() const { return musicOn_; }
    // Store the switch and mute or unmute the players of its category.
    void SetSound(bool on);
    void SetMusic(bool on);

    // The clip named clipName, ignoring case: in the group named groupName, or in every group in
    // order when groupName is empty. Null when it is missing or not loaded.
    const Engine::AudioClip* GetClip(std::string_view clipName, std::string_view groupName = {}) const;
    Engine::AudioSource* GetAudioSource(std::string_view sourceName) const;

    // Puts the clip on the named player and starts it; a missing clip is logged and nothing plays.
    void Play(std::string_view sourceName, std::string_view clipName, std::string_view groupName = {});
    // Plays the clip beside whatever the named player plays.
    void PlayOneShot(std::string_view sourceName, std::string_view clipName, std::string_view groupName = {});
    void Stop(std::string_view sourceName);

protected:
    void Awake() override;
    // Leaving the app silences the general player; coming back starts it again.
    void OnApplicationPause(bool paused) override;

private:
    void ApplyMute(std::string_view category, bool on);
    // The clip and player for a play, both logged when missing.
    bool Resolve(std::string_view sourceName, std::string_view clipName, std::string_view groupName,
                 Engine::AudioSource*& source, const Engine::AudioClip*& clip) const;

    bool soundOn_ = true;
    bool musicOn_ = true;
    bool generalPaused_ = false;
};

}  // namespace Zorvik::Audio
