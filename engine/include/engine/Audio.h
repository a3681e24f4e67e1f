#pragma once

#include <string>

namespace Zorvik::Engine {

struct AudioClip {
    std::string name;
    std::string path;   // file on disk, empty for a clip without data
    double length = 0;  // seconds
};

// Sound output of a backend: the SDL backend mixes through SDL's audio device, the headless one records.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // A channel id, or -1 when the clip cannot play.
    virtual int Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    virtual bool IsPlaying(int channel) const = 0;
};

}  // namespace Zorvik::Engine
