/*
 * Plays background music on one player and effects on a pool, choosing clips by type from a map
 * filled in Awake. Start and scene loads go through UseMusic, which sets the clip and lets
 * RefreshSoundState start or stop it by the switches in the settings. Effects take a player from
 * ChoosePoolPlayer, then SetClip and Play. AttachAudioManager builds the players and must hand
 * over the list before Awake runs.
 */
#include "audio/AudioManager.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "core/GlobalConstants.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/Log.h"
#include "engine/Scene.h"

namespace Zorvik::Audio {

namespace {

using Engine::AudioSource;
using Engine::Log;

Engine::SceneManager& Scenes() { return Engine::Engine::Current().Scenes(); }

// A stored 0 or 1 into the flag; anything else leaves it.
void ReadStoredSwitch(std::string_view key, bool& flag) {
    if (!Core::SecuredPlayerPrefs::HasKey(key)) return;
    const auto value = Core::SecuredPlayerPrefs::GetInt(key);
    // An empty value equals neither 0 nor 1, so it leaves the flag too.
    if (value == 0 || value == 1) flag = *value == 1;
}

// Putting a different clip on a player ends what it played, as a fresh clip starts from silence.
void SetClip(AudioSource& player, const AudioData& data) {
    // Clips are compared by name, and a missing clip on either side counts as different. The same
    // clip is not stopped, so music shared by two scenes runs on across the load.
    const bool same = player.clip && data.audioClip && player.clip->name == data.audioClip->name;
    if (!same) player.Stop();
    player.clip = data.audioClip;
    player.SetVolume(data.volume);
}

}  // namespace

AudioManager* AudioManager::Instance() { return instance_.Get(); }

void AudioManager::Awake() {
    const auto live = Scenes().FindObjectsOfType<AudioManager>(true);
    // Only a copy with serving_ set blocks this one; copies that have not woken, or that gave up
    // here, do not count.
    if (std::any_of(live.begin(), live.end(),
                    [this](const AudioManager* other) { return other != this && other->serving_; })) {
        Log::Warning("a second AudioManager at ", gameObject()->Path(), " destroys itself");
        Engine::Destroy(gameObject());
        // Leaves before subscribing, so sceneLoadedToken_ stays 0 and OnDestroy has nothing to
        // remove.
        return;
    }
    serving_ = true;
    instance_ = this;
    // The handler captures this, so OnDestroy has to remove it before the manager is gone.
    sceneLoadedToken_ = Scenes().OnSceneLoaded.Add(
        [this](Engine::Scene& scene, Engine::LoadSceneMode) { OnSceneLoaded(scene); });
    FillDictionary();
    // The stored switches hold from the first note; the main menu reads them again once it runs.
    ReadStoredSwitch(Core::PlayerPrefsConstants::IS_MUSIC_ON, settings_.isMusicOn);
    ReadStoredSwitch(Core::PlayerPrefsConstants::IS_SFX_ON, settings_.isSfxOn);
}

// Gives music before the next scene load. UseMusic ends in RefreshSoundState, which carries the
// switches read in Awake from settings_ into isMusicOn and isSfxOn.
void AudioManager::Start() { UseMusic(AudioClipsType::BGMusic); }

void AudioManager::OnDestroy() {
    if (sceneLoadedToken_ != 0) Scenes().OnSceneLoaded.Remove(sceneLoadedToken_);
}

// The map holds copies, and try_emplace keeps the first entry of a type: with DiceRoll listed at
// 0.8 and again at 0.3, 0.8 is used.
void AudioManager::FillDictionary() {
    audioDictionary_.clear();
    if (!audioDataObject) return;
    for (const AudioData& data : audioDataObject->audiosDataList)
        audioDictionary_.try_emplace(data.clipType, data);
}

void AudioManager::OnSceneLoaded(const Engine::Scene& scene) {
    isGameplay = scene.Name() == Core::GlobalConstants::GAMEPLAY_SCENE_NAME;
    UseMusic(isGameplay ? AudioClipsType::BGMusicGamePlay : AudioClipsType::BGMusic);
}

void AudioManager::UseMusic(AudioClipsType type) {
    const AudioData* data = GetAudioClip(type);
    if (!data) return;
    // The clip goes on first, because RefreshSoundState may call Play, which plays what the player
    // holds.
    if (musicAudioSource) SetClip(*musicAudioSource, *data);
    RefreshSoundState();
}

// The pointer leads into audioDictionary_ and holds until FillDictionary clears the map.
const AudioData* AudioManager::GetAudioClip(AudioClipsType type) const {
    const auto found = audioDictionary_.find(type);
    return found == audioDictionary_.end() ? nullptr : &found->second;
}

void AudioManager::PlayUITapSound() {
    if (!isSfxOn || !uiTapAudioSource) return;
    // SetClip leaves a player with the same clip running, so the stop here is what lets a quick
    // second tap start the sound anew.
    if (uiTapAudioSource->IsPlaying()) uiTapAudioSource->Stop();
    const AudioData* data = GetAudioClip(AudioClipsType::UITap);
    if (!data) return;
    SetClip(*uiTapAudioSource, *data);
    uiTapAudioSource->Play();
}

// With six players, indices 0 to 4 are tried in order and 5 is left out. When all five are busy,
// player 0 is cut off and reused. Fewer than two players leave no pool, hence null.
AudioSource* AudioManager::ChoosePoolPlayer() const {
    if (sfxAudioSource.size() < 2) return nullptr;
    const auto pool = std::span(sfxAudioSource).first(sfxAudioSource.size() - 1);
    for (const auto& player : pool)
        if (player && !player->IsPlaying()) return player.Get();
    AudioSource* first = pool.front().Get();
    if (first) first->Stop();
    return first;
}

void AudioManager::PlaySFXSound(AudioClipsType type) {
    // isSfxOn is the copy made by RefreshSoundState, so a changed setting counts here only after
    // that call.
    if (!isSfxOn) return;
    AudioSource* player = ChoosePoolPlayer();
    if (!player) {
        Log::Warning("no effect players: ", ToString(type), " is not played");
        return;
    }
    const AudioData* data = GetAudioClip(type);
    if (!data) return;
    SetClip(*player, *data);
    player->Play();
}

void AudioManager::PlayPawnMovementSound(int steps) {
    static constexpr AudioClipsType BySteps[] = {
        AudioClipsType::TokenReachHome,  AudioClipsType::TokenReachHome2, AudioClipsType::TokenReachHome3,
        AudioClipsType::TokenReachHome4, AudioClipsType::TokenReachHome5, AudioClipsType::TokenReachHome6};
    // The range is checked before indexing: 3 steps read index 2, TokenReachHome3, while 0 or 7
    // fall back to TokenReachHome.
    const bool known = steps >= 1 && steps <= static_cast<int>(std::size(BySteps));
    PlaySFXSound(known ? BySteps[steps - 1] : AudioClipsType::TokenReachHome);
}

void AudioManager::PlayBackGroundMusic() {
    if (isMusicOn && musicAudioSource) musicAudioSource->Play();
}

void AudioManager::StopBackGroundMusic() {
    if (musicAudioSource) musicAudioSource->Stop();
}

void AudioManager::StopBackGroundMusic(AudioClipsType type) {
    const AudioData* data = GetAudioClip(type);
    // The clip's length sets how long the music rests, so without a clip there would be no moment
    // to resume.
    if (!data || !data->audioClip) {
        Log::Warning("StopBackGroundMusic: no clip for ", ToString(type), ", the music goes on");
        return;
    }
    StopBackGroundMusic();
    // A later pause replaces an earlier one: the music returns once, after the last clip.
    if (resumeRoutine_ != 0) StopRoutine(resumeRoutine_);
    // The wait starts afresh with each call: a 3-second clip at second 0 and another at second 2
    // bring the music back at second 5, not 3.
    resumeRoutine_ = StartRoutine(ResumeMusicAfter(data->audioClip->length));
}

Engine::Routine AudioManager::ResumeMusicAfter(double seconds) {
    co_await Engine::RealSeconds{seconds};
    // The wait is over, so the id is cleared; a later pause then does not try to stop this
    // finished routine.
    resumeRoutine_ = 0;
    // A scene load may have brought the music back already; restarting would jump.
    if (musicAudioSource && musicAudioSource->IsPlaying()) co_return;
    // Checks isMusicOn again, so music switched off during the pause stays off.
    PlayBackGroundMusic();
}

// The switches are copied even without a music player, as effects need isSfxOn. Music that already
// plays is left alone, so a refresh does not throw it back to its beginning.
void AudioManager::RefreshSoundState() {
    isMusicOn = settings_.isMusicOn;
    isSfxOn = settings_.isSfxOn;
    if (!musicAudioSource) return;
    if (!isMusicOn)
        musicAudioSource->Stop();
    else if (!musicAudioSource->IsPlaying())
        musicAudioSource->Play();
}

AudioManager* AttachAudioManager(Engine::GameObject* object, Core::PlayerSettings& settings,
                                 std::shared_ptr<const AudioDataObject> data, int sfxPlayers) {
    if (!data)
        data = std::make_shared<const AudioDataObject>(AudioDataObject::Load(Engine::Resources::Current()));
    // Wired before it wakes: Awake reads the list.
    Engine::BuildScope scope;
    const auto addPlayer = [object](const std::string& name) {
        return Engine::GameObject::Create(name, object)->AddComponent<AudioSource>();
    };
    auto* manager = object->AddComponent<AudioManager>(settings);
    manager->audioDataObject = std::move(data);
    manager->uiTapAudioSource = addPlayer("UITapAudioSource");
    AudioSource* music = addPlayer("MusicAudioSource");
    music->loop = true;
    manager->musicAudioSource = music;
    // At least two players are made because the last one is kept out of the pool: a request for 0
    // or 1 still gives one pool player, and 6 give five.
    for (int i = 1; i <= std::max(sfxPlayers, 2); ++i)
        manager->sfxAudioSource.emplace_back(addPlayer("SfxAudioSource" + std::to_string(i)));
    return manager;
}

}  // namespace Zorvik::Audio
