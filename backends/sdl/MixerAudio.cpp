/*
 * Loads WAV files, converts them to the open device's format and mixes them in SDL's audio
 * callback. Play, Stop, SetVolume and IsPlaying run on the caller's thread and share voices_ with
 * Mix, which SDL runs on its audio thread, so they touch it only under a DeviceLock. A voice is
 * free when its samples pointer is null, whether Stop cleared it or Mix reached the end. Voices
 * point at samples owned by clips_, so a loaded clip has to stay there while it plays.
 */
#include "backends/MixerAudio.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backends/BackendLog.h"

namespace Zorvik::Backends {

namespace {

// Keeps the audio callback out while voices change.
class DeviceLock {
public:
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~DeviceLock() { SDL_UnlockAudioDevice(device_); }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

private:
    SDL_AudioDeviceID device_;
};

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::Open(AudioRecorder record) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        LogWarning(std::string("no audio: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio(std::move(record)));
    SDL_AudioSpec wanted{};
    wanted.freq = 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 2;
    wanted.samples = 1024;
    wanted.callback = &MixerAudio::MixCallback;
    // The callback gets this raw address, so the object must stay where it is; handing out a
    // unique_ptr keeps it in place.
    wanted.userdata = audio.get();
    // No changes allowed: SDL converts to the hardware's format, so every clip is converted to this one.
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &audio->spec_, 0);
    if (audio->device_ == 0) {
        LogWarning(std::string("no audio device: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

MixerAudio::~MixerAudio() {
    // Zero means Open failed and has already quit the audio subsystem itself.
    if (device_ == 0) return;
    // Closing the device ends the callback before voices_ and clips_ are destroyed.
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// 0.7 gives 0.7 * 128 = 89.6, rounded to 90; values outside 0 to 1 are clamped first.
int MixerAudio::MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * SDL_MIX_MAXVOLUME));
}

// A failed load is cached as null too, so a bad path is tried and warned about once.
const MixerAudio::Samples* MixerAudio::Load(const std::string& path) {
    if (const auto found = clips_.find(path); found != clips_.end()) return found->second.get();
    std::unique_ptr<Samples> samples;
    SDL_AudioSpec source{};
    Uint8* data = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(path.c_str(), &source, &data, &length)) {
        SDL_AudioCVT cvt;
        const int built = SDL_BuildAudioCVT(&cvt, source.format, source.channels, source.freq, spec_.format,
                                            spec_.channels, spec_.freq);
        if (built >= 0) {
            // SDL converts in place, so the buffer needs room for the largest size on the way, not
            // just the source length.
            samples = std::make_unique<Samples>(static_cast<std::size_t>(length) * cvt.len_mult);
            std::memcpy(samples->data(), data, length);
            cvt.buf = samples->data();
            cvt.len = static_cast<int>(length);
            if (built == 0 || SDL_ConvertAudio(&cvt) == 0)
                samples->resize(built == 0 ? length : static_cast<std::size_t>(cvt.len_cvt));
            else
                samples.reset();
        }
        SDL_FreeWAV(data);
    }
    if (!samples) LogWarning("cannot load sound " + path + ": " + SDL_GetError());
    return clips_.emplace(path, std::move(samples)).first->second.get();
}

void MixerAudio::MixCallback(void* self, Uint8* stream, int length) {
    static_cast<MixerAudio*>(self)->Mix(stream, static_cast<std::size_t>(length));
}

void MixerAudio::Mix(Uint8* stream, std::size_t length) {
    std::memset(stream, spec_.silence, length);
    for (Voice& voice : voices_) {
        std::size_t written = 0;
        // A looping clip of 1000 bytes fills a 4096-byte stream with four full passes and 96 bytes
        // of a fifth, which the next callback carries on.
        while (voice.samples && written < length) {
            const Samples& samples = *voice.samples;
            const std::size_t bytes = std::min(samples.size() - voice.position, length - written);
            SDL_MixAudioFormat(stream + written, samples.data() + voice.position, spec_.format,
                               static_cast<Uint32>(bytes), voice.volume);
            written += bytes;
            voice.position += bytes;
            if (voice.position < samples.size()) continue;
            voice.position = 0;
            // An empty clip is dropped even when looping, or the while loop would never advance.
            if (!voice.loop || samples.empty()) voice.samples = nullptr;
        }
    }
}

// Callers hold the DeviceLock. A finished voice keeps its id until it is reused, so null samples
// also count as not found.
int MixerAudio::ChannelOf(int id) const {
    if (id < 0) return -1;
    for (int channel = 0; channel < Channels; ++channel)
        if (voices_[channel].id == id) return voices_[channel].samples ? channel : -1;
    return -1;
}

int MixerAudio::Play(const Engine::AudioClip& clip, float volume, bool loop) {
    if (clip.path.empty()) return -1;
    // Loaded before locking, so reading a file does not hold up the callback.
    const Samples* samples = Load(clip.path);
    if (!samples) return -1;
    {
        const DeviceLock lock(device_);
        const auto free =
            std::find_if(voices_.begin(), voices_.end(), [](const Voice& voice) { return !voice.samples; });
        if (free == voices_.end()) return -1;
        *free = {++lastId_, clip.name, samples, 0, MixerVolume(volume), loop};
    }
    if (record_) record_("play", clip.name);
    return lastId_;
}

void MixerAudio::Stop(int id) {
    std::string clip;
    {
        const DeviceLock lock(device_);
        const int channel = ChannelOf(id);
        if (channel < 0) return;
        voices_[channel].samples = nullptr;
        // Copied under the lock so that the recorder can run after it is released.
        clip = voices_[channel].clip;
    }
    if (record_) record_("stop", clip);
}

void MixerAudio::SetVolume(int id, float volume) {
    const DeviceLock lock(device_);
    const int channel = ChannelOf(id);
    if (channel >= 0) voices_[channel].volume = MixerVolume(volume);
}

bool MixerAudio::IsPlaying(int id) const {
    const DeviceLock lock(device_);
    return ChannelOf(id) >= 0;
}

}  // namespace Zorvik::Backends
