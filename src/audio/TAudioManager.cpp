/*
 * Plays clips found by name on players found by name. Play and PlayOneShot both pass through
 * Resolve, which asks GetClip and GetAudioSource and lets the call go on only with both results.
 * The switches, loaded in Awake, act by muting the players of a category, not by refusing to play.
 * The player list must be filled before Awake, since muting reaches only the players listed at
 * that moment.
 */
#include "audio/TAudioManager.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "core/GlobalConstants.h"
#include "core/PlayerPrefsConstants.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

namespace Zorvik::Audio {

namespace {

using Core::PlayerPrefsConstants;
using Engine::AudioClip;
using Engine::AudioSource;
using Engine::Log;
using Engine::Prefs;

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The form of std::equal with both ends makes different lengths unequal. The casts are needed
    // because std::tolower is undefined for negative char values.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

const AudioClip* FindIn(const AudioGroup& group, std::string_view clipName) {
    const auto found =
        std::find_if(group.audioClips.begin(), group.audioClips.end(),
                     [clipName](const AudioClip& clip) { return SameIgnoringCase(clip.name, clipName); });
    return found == group.audioClips.end() ? nullptr : &*found;
}

}  // namespace

void TAudioManager::Awake() {
    const Prefs& prefs = Prefs::Current();
    // A preference that was never stored counts as 1, so sound starts switched on; any value but 0
    // means on.
    soundOn_ = prefs.GetInt(PlayerPrefsConstants::soundKeyString, 1) != 0;
    musicOn_ = prefs.GetInt(PlayerPrefsConstants::musicKeyString, 1) != 0;
    ApplyMute(SfxCategory, soundOn_);
    ApplyMute(MusicCategory, musicOn_);
}

void TAudioManager::SetSound(bool on) {
    soundOn_ = on;
    Prefs::Current().SetInt(PlayerPrefsConstants::soundKeyString, on ? 1 : 0);
    ApplyMute(SfxCategory, on);
}

void TAudioManager::SetMusic(bool on) {
    musicOn_ = on;
    Prefs::Current().SetInt(PlayerPrefsConstants::musicKeyString, on ? 1 : 0);
    ApplyMute(MusicCategory, on);
}

void TAudioManager::ApplyMute(std::string_view category, bool on) {
    // The category must match exactly, including case, and entries whose player is gone are passed
    // over.
    for (const AudioSourceData& data : audioSources)
        if (data.category == category && data.audioSource) data.audioSource->SetMute(!on);
}

const AudioClip* TAudioManager::GetClip(std::string_view clipName, std::string_view groupName) const {
    if (!audioGroupMasterData) return nullptr;
    const AudioClip* clip = nullptr;
    for (const AudioGroup& group : audioGroupMasterData->audioGroups) {
        if (!groupName.empty() && !SameIgnoringCase(group.name, groupName)) continue;
        // The first match ends the search, so a clip of the same name in a later group is reached
        // only by naming that group.
        if ((clip = FindIn(group, clipName))) break;
    }
    // A clip without a path is returned as null, so callers need one check for both missing and
    // not loaded.
    return clip && !clip->path.empty() ? clip : nullptr;
}

// Player names are compared with case, unlike clip names, and the first of two equal names wins.
AudioSource* TAudioManager::GetAudioSource(std::string_view sourceName) const {
    for (const AudioSourceData& data : audioSources)
        if (data.name == sourceName) return data.audioSource.Get();
    return nullptr;
}

bool TAudioManager::Resolve(std::string_view sourceName, std::string_view clipName,
                            std::string_view groupName, AudioSource*& source, const AudioClip*& clip) const {
    // The clip is looked up first: when both are missing, only the clip is logged and source keeps
    // the caller's null.
    clip = GetClip(clipName, groupName);
    if (!clip) {
        Log::Warning("Audio Clip is either null or not loaded ", clipName, ", ", groupName);
        return false;
    }
    source = GetAudioSource(sourceName);
    if (!source) {
        Log::Warning("no audio source named ", sourceName);
        return false;
    }
    return true;
}

void TAudioManager::Play(std::string_view sourceName, std::string_view clipName, std::string_view groupName) {
    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    if (!Resolve(sourceName, clipName, groupName, source, clip)) return;
    // The clip stays on the player, so a later Play without a new clip repeats it. PlayOneShot
    // does not assign it.
    source->clip = *clip;
    source->Play();
}

void TAudioManager::PlayOneShot(std::string_view sourceName, std::string_view clipName,
                                std::string_view groupName) {
    AudioSource* source = nullptr;
    const AudioClip* clip = nullptr;
    if (!Resolve(sourceName, clipName, groupName, source, clip)) return;
    source->PlayOneShot(*clip);
}

void TAudioManager::Stop(std::string_view sourceName) {
    if (AudioSource* source = GetAudioSource(sourceName)) source->Stop();
}

void TAudioManager::OnApplicationPause(bool paused) {
    AudioSource* general = GetAudioSource(Core::GlobalConstants::GENERALAUDIOSOURCENAME);
    if (!general) return;
    // The player has no pause of its own: the clip stops and starts again from its beginning.
    if (paused) {
        // Remembers whether the player was running, so one that was silent is not started on
        // return.
        generalPaused_ = general->IsPlaying();
        if (generalPaused_) general->Stop();
        return;
    }
    // Reading and clearing the flag in one step keeps a second resume, without a pause between,
    // from restarting the clip.
    if (std::exchange(generalPaused_, false)) general->Play();
}

}  // namespace Zorvik::Audio
