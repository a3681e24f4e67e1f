#pragma once

#include <map>
#include <memory>
#include <vector>

#include "audio/AudioClipsType.h"
#include "audio/AudioDataObject.h"
#include "core/PlayerSettings.h"
#include "engine/AudioSource.h"
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/SceneManager.h"

namespace Zorvik::Audio {

// Background music and sound effects. The music follows the scene (BGMusicGamePlay in "Gameplay",
// BGMusic elsewhere) and the player's switches silence music and effects. Lives in "Init" so it
// sees every scene load; a copy woken while another serves destroys itself. Main thread only.
class AudioManager : public Engine::Component {
public:
    explicit AudioManager(Core::PlayerSettings& settings) : settings_(settings) {}

    // The serving manager, or null. Only the tap sound of the shared button still asks for it.
    static AudioManager* Instance();

    Engine::Ref<Engine::AudioSource> uiTapAudioSource;
    Engine::Ref<Engine::AudioSource> musicAudioSource;
    // Players 0 to n-2 are the effect pool; player n-1 is left to others.
    std::vector<Engine::Ref<Engine::AudioSource>> sfxAudioSource;
    // Read when the manager wakes; null means no sounds.
    std::shared_ptr<const AudioDataObject> audioDataObject;
    bool isMusicOn = true;
    bool isSfxOn = true;
    // The last loaded scene was "Gameplay".
    bool isGameplay = false;

    void PlayUITapSound();
    // On the first idle pool player, else on player 0, which is stopped for it.
    void PlaySFXSound(AudioClipsType type);
    // TokenReachHome for 1 step up to TokenReachHome6 for 6; TokenReachHome for any other count.
    void PlayPawnMovementSound(int steps);
    // (Re)starts the music when music is on.
    void PlayBackGroundMusic();
    // Stops the music for the length of the type's clip, then starts it again unless it already plays.
    // A type without a clip stops nothing.
    void StopBackGroundMusic(AudioClipsType type);
    void StopBackGroundMusic();
    // Copies both switches from the player's settings and starts or stops the music to match.
    void RefreshSoundState();
    // Null when the list has no entry for the type.
    const AudioData* GetAudioClip(AudioClipsType type) const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void FillDictionary();
    void OnSceneLoaded(const Engine::Scene& scene);
    // Puts the type's clip on the music player and applies the switches; nothing without an entry.
    void UseMusic(AudioClipsType type);
    Engine::AudioSource* ChoosePoolPlayer() const;
    Engine::Routine ResumeMusicAfter(double seconds);

    static inline Engine::Ref<AudioManager> instance_;

    Core::PlayerSettings& settings_;
    // Set once this copy has woken as the one that plays.
    bool serving_ = false;
    std::map<AudioClipsType, AudioData> audioDictionary_;
    Engine::EventToken sceneLoadedToken_ = 0;
    Engine::RoutineId resumeRoutine_ = 0;
};

inline constexpr int DefaultSfxPlayerCount = 6;

// Adds to `object` the players ("UITapAudioSource", "MusicAudioSource" looping, "SfxAudioSource1"..n)
// and the manager reading `settings`, with the given clip list, or the one of Resources::Current() when null.
// sfxPlayers below 2 is raised to 2.
AudioManager* AttachAudioManager(Engine::GameObject* object, Core::PlayerSettings& settings,
                                 std::shared_ptr<const AudioDataObject> data = nullptr,
                                 int sfxPlayers = DefaultSfxPlayerCount);

}  // namespace Zorvik::Audio
