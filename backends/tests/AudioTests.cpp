/*
 * Tests the two audio devices and the engine's AudioSource component. RecordingAudio and
 * MixerAudio are driven directly, and the calls they report are collected through Into and
 * compared as a list. AudioSource runs in a real engine against FakeAudio, whose log holds the
 * exact order, ids and volumes of the device calls. Sounds there are numbered from 1 in the order
 * they start, so "stop 2" means the second sound played.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/MixerAudio.h"
#include "backends/RecordingAudio.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/Lifecycle.h"
#include "engine/Scene.h"

namespace Zorvik::Backends {
namespace {

namespace fs = std::filesystem;
using Engine::AudioClip;
using Calls = std::vector<std::pair<std::string, std::string>>;

// The returned recorder keeps a reference, so calls must outlive the device that uses it.
AudioRecorder Into(Calls& calls) {
    return [&calls](const std::string& call, const std::string& clip) { calls.emplace_back(call, clip); };
}

TEST(RecordingAudio, RecordsWhatIsStartedAndStopped) {
    Calls calls;
    RecordingAudio audio(Into(calls));
    const int dice = audio.Play({"dice", "", 0}, 1, false);
    const int music = audio.Play({"music", "", 0}, 0.5f, true);
    EXPECT_NE(dice, music);
    audio.Stop(music);
    // Stopping a sound twice, or an id that was never given out, must record nothing more.
    audio.Stop(music);
    audio.Stop(12345);
    EXPECT_EQ(calls, (Calls{{"play", "dice"}, {"play", "music"}, {"stop", "music"}}));
    EXPECT_TRUE(audio.IsPlaying(dice));
    EXPECT_FALSE(audio.IsPlaying(music));
}

struct LengthCase {
    const char* name;
    bool loop;
    // In seconds; the case with 0 expects a sound of unknown length to play until stopped.
    double length;
    int frames;
    bool playing;
};

// GoogleTest finds this by name and prints the case's name in failures instead of its raw bytes.
void PrintTo(const LengthCase& c, std::ostream* out) { *out << c.name; }

class RecordingAudioLength : public ::testing::TestWithParam<LengthCase> {};

TEST_P(RecordingAudioLength, OneShotsEndAfterTheirLengthOfGameFrames) {
    const LengthCase& c = GetParam();
    Engine::Engine engine;
    Calls calls;
    RecordingAudio audio(Into(calls));
    const int id = audio.Play({"clip", "", c.length}, 1, c.loop);
    // At 60 frames a second, 29 frames are 0.483 s and 31 are 0.517 s, just either side of the 0.5
    // s clip. Exactly 30 is avoided, where rounding would decide.
    for (int i = 0; i < c.frames; ++i) engine.Frame(1.0 / 60);
    EXPECT_EQ(audio.IsPlaying(id), c.playing);
    audio.Stop(id);
    // The play is one call, and the stop adds a second only if the sound was still running.
    EXPECT_EQ(calls.size(), c.playing ? 2u : 1u) << "stopping a finished sound is not a stop anyone hears";
}

INSTANTIATE_TEST_SUITE_P(Clips, RecordingAudioLength,
                         ::testing::Values(LengthCase{"OneShotBeforeItsEnd", false, 0.5, 29, true},
                                           LengthCase{"OneShotAfterItsEnd", false, 0.5, 31, false},
                                           LengthCase{"LoopOutlastsItsLength", true, 0.5, 120, true},
                                           LengthCase{"UnknownLengthPlaysOn", false, 0, 120, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RecordingAudio, OneSoundTooManyReplacesTheOldest) {
    RecordingAudio audio;
    std::vector<int> ids;
    // The <= starts one sound more than fit, which pushes out the first.
    for (std::size_t i = 0; i <= RecordingAudio::MaxSounds; ++i)
        ids.push_back(audio.Play({"loop", "", 0}, 1, true));
    EXPECT_FALSE(audio.IsPlaying(ids.front()));
    EXPECT_TRUE(audio.IsPlaying(ids[1]));
    EXPECT_TRUE(audio.IsPlaying(ids.back()));
    // A volume above 1 is expected to be clamped, and a replaced sound to have none.
    audio.SetVolume(ids.back(), 3);
    EXPECT_EQ(audio.Volume(ids.back()), 1.0f);
    EXPECT_EQ(audio.Volume(ids.front()), std::nullopt);
}

// Writes a mono 8-bit WAV of silence.
void WriteWav(const fs::path& path, int samples) {
    std::ofstream out(path, std::ios::binary);
    const auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const std::uint32_t rate = 8000;
    out << "RIFF";
    // The size counts what follows this field: 36 bytes of headers, then one byte per sample. The
    // numbers are written in the machine's byte order, which has to be little-endian for a valid
    // WAV.
    u32(36 + samples);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate);
    u16(1);
    u16(8);
    out << "data";
    u32(samples);
    // Unsigned 8-bit samples rest at 128, not 0.
    out << std::string(samples, static_cast<char>(128));
}

// The dummy driver needs no sound hardware, and has to be chosen before Open initialises audio.
TEST(MixerAudio, PlaysStopsAndRecordsThroughTheMixer) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Calls calls;
    auto mixer = MixerAudio::Open(Into(calls));
    if (!mixer) GTEST_SKIP() << "no audio driver";
    // The process id keeps test runs at the same time from sharing a file.
    const fs::path file =
        fs::temp_directory_path() / ("backend_tests_" + std::to_string(::getpid()) + ".wav");
    // 160000 samples at 8000 a second last 20 s, so no sound should end by itself during the test.
    WriteWav(file, 8000 * 20);

    const int music = mixer->Play({"music", file.string(), 20}, 0.7f, true);
    const int dice = mixer->Play({"dice", file.string(), 20}, 1, false);
    ASSERT_GE(music, 0);
    ASSERT_GE(dice, 0);
    EXPECT_NE(music, dice);
    EXPECT_TRUE(mixer->IsPlaying(music));
    EXPECT_TRUE(mixer->IsPlaying(dice));
    mixer->Stop(music);
    EXPECT_FALSE(mixer->IsPlaying(music));
    EXPECT_TRUE(mixer->IsPlaying(dice));

    // The stopped sound's mixer channel is taken by the next one; the old id must not reach it.
    const int next = mixer->Play({"coin", file.string(), 20}, 1, false);
    mixer->Stop(music);
    EXPECT_TRUE(mixer->IsPlaying(next));

    // Neither a missing file nor a clip without a path may start a sound, and the list below shows
    // that they are not recorded either.
    EXPECT_EQ(mixer->Play({"missing", (file.string() + ".absent"), 1}, 1, false), -1);
    EXPECT_EQ(mixer->Play({"nodata", "", 1}, 1, false), -1);
    EXPECT_EQ(calls, (Calls{{"play", "music"}, {"play", "dice"}, {"stop", "music"}, {"play", "coin"}}));
    mixer.reset();
    fs::remove(file);
}

// Logs every call the way the component makes it.
class FakeAudio final : public Engine::IAudioDevice {
public:
    int Play(const AudioClip& clip, float volume, bool loop) override {
        log.push_back("play " + clip.name + " " + Volume(volume) + (loop ? " loop" : ""));
        playing.push_back(++last);
        return last;
    }
    void Stop(int channel) override {
        // Logged even for an id that is not playing, so needless stops by the component show up in
        // a test.
        log.push_back("stop " + std::to_string(channel));
        std::erase(playing, channel);
    }
    void SetVolume(int channel, float volume) override {
        log.push_back("volume " + std::to_string(channel) + " " + Volume(volume));
    }
    bool IsPlaying(int channel) const override {
        return std::find(playing.begin(), playing.end(), channel) != playing.end();
    }

    // Whole percent keeps float noise out of the log: 0.8 * 0.5 becomes "40".
    static std::string Volume(float v) { return std::to_string(std::lround(v * 100)); }

    std::vector<std::string> log;
    // Sounds never end by themselves here; a test clears this list to act as if they had.
    std::vector<int> playing;
    int last = 0;
};

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine_.SetAudio(&audio_);
        // The scene is built only when Load runs, so object_ and source_ are null before it, and
        // playOnAwake_ has to be set earlier to count.
        engine_.Scenes().RegisterScene("Sound", [this](Engine::Scene& scene) {
            object_ = scene.CreateRoot("Speaker");
            source_ = object_->AddComponent<Engine::AudioSource>();
            source_->clip = AudioClip{"music", "", 10};
            source_->loop = true;
            source_->volume = 0.8f;
            source_->playOnAwake = playOnAwake_;
        });
    }
    void Load() {
        engine_.Scenes().LoadScene("Sound");
        engine_.Frame(1.0 / 60);
    }

    FakeAudio audio_;  // outlives the engine, whose teardown stops the sources
    Engine::Engine engine_;
    bool playOnAwake_ = false;
    Engine::GameObject* object_ = nullptr;
    Engine::AudioSource* source_ = nullptr;
};

using Log = std::vector<std::string>;

// Deactivating the object stops sound 1, reactivating it starts the clip afresh as sound 2, and
// disabling the component stops that one.
TEST_F(AudioSourceTest, PlayOnAwakeFollowsTheObjectsActivity) {
    playOnAwake_ = true;
    Load();
    EXPECT_EQ(audio_.log, (Log{"play music 80 loop"}));
    object_->SetActive(false);
    object_->SetActive(true);
    source_->SetEnabled(false);
    EXPECT_EQ(audio_.log, (Log{"play music 80 loop", "stop 1", "play music 80 loop", "stop 2"}));
}

TEST_F(AudioSourceTest, PlayRestartsAndStopEndsTheOneShotsToo) {
    Load();
    source_->Play();
    source_->Play();
    source_->PlayOneShot({"dice", "", 1}, 0.5f);
    EXPECT_TRUE(source_->IsPlaying());
    source_->Stop();
    EXPECT_FALSE(source_->IsPlaying());
    EXPECT_EQ(audio_.log, (Log{"play music 80 loop", "stop 1", "play music 80 loop", "play dice 40", "stop 2",
                               "stop 3"}));
}

TEST_F(AudioSourceTest, OneShotAloneCountsAsPlaying) {
    Load();
    source_->PlayOneShot({"dice", "", 1});
    EXPECT_TRUE(source_->IsPlaying());
    audio_.playing.clear();
    EXPECT_FALSE(source_->IsPlaying());
}

// Setting mute reaches the device at the next frame, as volume 0 for the clip and the running
// one-shot, while "coin" is never played. Unmuting restores only the clip's volume in the expected
// log, and SetVolume acts at once, without a frame.
TEST_F(AudioSourceTest, MuteSilencesTheClipAndSkipsOneShots) {
    Load();
    source_->Play();
    source_->PlayOneShot({"dice", "", 1});
    source_->mute = true;
    engine_.Frame(1.0 / 60);
    source_->PlayOneShot({"coin", "", 1});
    source_->mute = false;
    engine_.Frame(1.0 / 60);
    source_->SetVolume(0.25f);
    EXPECT_EQ(audio_.log, (Log{"play music 80 loop", "play dice 80", "volume 1 0", "volume 2 0",
                               "volume 1 80", "volume 1 25"}));
}

TEST_F(AudioSourceTest, DestroyStopsWhatIsPlaying) {
    Load();
    source_->Play();
    source_->PlayOneShot({"dice", "", 1});
    // The stops are expected once the next frame has run, for the clip and the one-shot alike.
    Engine::Destroy(object_);
    engine_.Frame(1.0 / 60);
    EXPECT_EQ(audio_.log, (Log{"play music 80 loop", "play dice 80", "stop 1", "stop 2"}));
}

// First there is a device but no clip, then a clip but no device. Both leave the log empty, and
// Stop must cope without a device.
TEST_F(AudioSourceTest, WithoutDeviceOrClipNothingHappens) {
    Load();
    source_->clip.reset();
    source_->Play();
    EXPECT_TRUE(audio_.log.empty());
    engine_.SetAudio(nullptr);
    source_->clip = AudioClip{"music", "", 1};
    source_->Play();
    source_->PlayOneShot({"dice", "", 1});
    EXPECT_FALSE(source_->IsPlaying());
    source_->Stop();
    EXPECT_TRUE(audio_.log.empty());
}

}  // namespace
}  // namespace Zorvik::Backends
