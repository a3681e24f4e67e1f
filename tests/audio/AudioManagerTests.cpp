/*
 * Runs AudioManager in an engine with a fake device that logs each play and stop, so the tests can
 * check the exact order of calls. Start registers the scenes, loads "Init" and leaves the manager
 * in the fixture; Switch and SetSwitches then change the scene and the settings it follows. Take
 * returns the log and empties it, which is why many tests call it once to drop the start-up music
 * before the steps they check. Sounds do not run out by themselves: a test calls Finish to make a
 * player idle. Frames advance the clock for the music that returns after a pause.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/AudioManager.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Engine.h"
#include "engine/Scene.h"

namespace Zorvik::Audio {
namespace {

using Calls = std::vector<std::string>;
using T = AudioClipsType;

// Builds an entry whose clip is already set, so no file is read and the path is made up. The clip
// name is what the device log shows, which lets a test give two entries of one type different
// names.
AudioData Entry(T type, std::string clipName, double length = 0.5, float volume = 1) {
    AudioData data;
    data.clipType = type;
    data.volume = volume;
    data.audioAssetReference = clipName;
    data.audioClip = Engine::AudioClip{clipName, "/clips/" + clipName + ".wav", length};
    return data;
}

// Entries named after their types, the music at its own volumes, SuccessSound 2.5 s long.
std::vector<AudioData> StandardList() {
    std::vector<AudioData> list;
    for (const T type : AllAudioClipsTypes()) {
        if (type == T::MagicDice) continue;  // a type the list lacks
        const std::string name(ToString(type));
        if (type == T::BGMusic)
            list.push_back(Entry(type, name, 10, 0.5f));
        else if (type == T::BGMusicGamePlay)
            list.push_back(Entry(type, name, 12, 0.4f));
        else if (type == T::SuccessSound)
            list.push_back(Entry(type, name, 2.5));
        else
            list.push_back(Entry(type, name));
    }
    return list;
}

// Members are public because the functions in PauseCase get the fixture from outside and drive it.
class AudioManagerTest : public testing::Test {
public:
    // Loads "Init" with the manager on `players` effect players and runs its first frame.
    void Start(std::vector<AudioData> list = StandardList(), int players = 4) {
        auto data = std::make_shared<AudioDataObject>();
        data->audiosDataList = std::move(list);
        auto& scenes = env.engine.Scenes();
        // The builder runs when the scene loads, so it captures the list and the player count by
        // value instead of referring to locals of Start.
        scenes.RegisterScene("Init", [this, data, players](Engine::Scene& scene) {
            manager = AttachAudioManager(scene.CreateRoot("AudioManager"), env.settings, data, players);
        });
        for (const char* name : {"MainMenu", "Gameplay"})
            scenes.RegisterScene(name, [](Engine::Scene& scene) { scene.CreateRoot("Content"); });
        scenes.LoadScene("Init");
        env.engine.Frame(1.0 / 60);
        // ASSERT returns without a value, so Start has to be void and hands over the manager
        // through the member. A failure here ends Start but not the calling test.
        ASSERT_NE(manager, nullptr);
    }

    // Switches to a content scene as the scene flow does: the old one goes, the new one arrives.
    void Switch(const std::string& name) {
        auto& scenes = env.engine.Scenes();
        for (const char* content : {"MainMenu", "Gameplay"}) {
            // The result is null when there is nothing to unload, and the loop is then skipped.
            // Otherwise unloading needs frames to finish, so frames run until it is done.
            const auto unload = scenes.UnloadSceneAsync(content);
            while (unload && !unload->isDone) env.engine.Frame(1.0 / 60);
        }
        // No frame follows, so tests that look at the log right after Switch expect the manager to
        // react during the load itself.
        scenes.LoadScene(name);
    }

    // Writes the settings record the manager was attached with, then has the manager apply it.
    // Preferences are not touched.
    void SetSwitches(bool music, bool sfx) {
        env.settings.isMusicOn = music;
        env.settings.isSfxOn = sfx;
        manager->RefreshSoundState();
    }

    // Tells which player was given a clip, not whether it is still sounding. A player without a
    // clip gives "", and an index outside the pool throws.
    std::string ClipOn(std::size_t player) const {
        const auto& source = manager->sfxAudioSource.at(player);
        return source->clip ? source->clip->name : "";
    }

    Audio::Testing::AudioEnvironment env;
    // Null until Start has loaded "Init". The component lives in the engine of env and is not
    // deleted here.
    AudioManager* manager = nullptr;
};

TEST_F(AudioManagerTest, StartsTheLobbyMusicLoopingAtItsVolume) {
    Start();
    EXPECT_EQ(env.device.Take(), (Calls{"play BGMusic"}));
    EXPECT_TRUE(env.device.Loops("BGMusic"));
    // 0.5 is the volume StandardList gives this entry, so it reaches the device unchanged.
    EXPECT_FLOAT_EQ(env.device.VolumeOf("BGMusic"), 0.5f);
    EXPECT_FALSE(manager->isGameplay);
}

TEST_F(AudioManagerTest, EffectPoolUsesAllButTheLastPlayerAndReplacesPlayerZero) {
    // Four players leave 0 to 2 for effects, so the three effects below fill the pool without
    // stopping one another.
    Start(StandardList(), 4);
    env.device.Take();
    manager->PlaySFXSound(T::DiceRoll);
    manager->PlaySFXSound(T::TokenKill);
    manager->PlaySFXSound(T::GameStart);
    EXPECT_EQ(env.device.Take(), (Calls{"play DiceRoll", "play TokenKill", "play GameStart"}));
    EXPECT_EQ(ClipOn(0), "DiceRoll");
    EXPECT_EQ(ClipOn(2), "GameStart");

    // The pool is full: the fourth effect stops the one on player 0, never using player 3.
    manager->PlaySFXSound(T::SixDiceRoll);
    EXPECT_EQ(env.device.Take(), (Calls{"stop DiceRoll", "play SixDiceRoll"}));
    EXPECT_EQ(ClipOn(0), "SixDiceRoll");
    EXPECT_EQ(ClipOn(3), "");
    EXPECT_TRUE(env.device.Playing("TokenKill"));

    // The first idle player is chosen once one falls silent.
    env.device.Finish("TokenKill");
    manager->PlaySFXSound(T::MoneyAdded);
    EXPECT_EQ(env.device.Take(), (Calls{"play MoneyAdded"}));
    EXPECT_EQ(ClipOn(1), "MoneyAdded");
}

TEST_F(AudioManagerTest, ATypeWithoutAnEntryPlaysNothingButStillFreesPlayerZero) {
    // Three players leave 0 and 1 for effects. While those are idle, a type without an entry
    // causes no call at all.
    Start(StandardList(), 3);
    env.device.Take();
    manager->PlaySFXSound(T::MagicDice);
    EXPECT_EQ(env.device.Take(), Calls{});

    manager->PlaySFXSound(T::DiceRoll);
    manager->PlaySFXSound(T::TokenKill);
    // Both effect players are busy now, so player 0 is stopped to make room, although no clip
    // follows on it.
    manager->PlaySFXSound(T::MagicDice);
    EXPECT_EQ(env.device.Take(), (Calls{"play DiceRoll", "play TokenKill", "stop DiceRoll"}));
    EXPECT_FALSE(manager->sfxAudioSource[0]->IsPlaying());
}

TEST_F(AudioManagerTest, TheFirstEntryOfATypeWins) {
    // This list has no music entry, so starting logs nothing and the effect is the first call.
    Start({Entry(T::DiceRoll, "DiceFirst", 0.5, 0.3f), Entry(T::DiceRoll, "DiceSecond", 0.5, 0.9f)});
    manager->PlaySFXSound(T::DiceRoll);
    EXPECT_EQ(env.device.Take(), (Calls{"play DiceFirst"}));
    EXPECT_FLOAT_EQ(env.device.VolumeOf("DiceFirst"), 0.3f);
    EXPECT_EQ(manager->GetAudioClip(T::DiceRoll)->audioAssetReference, "DiceFirst");
    // The lookup gives a null pointer for a type that is not in the list.
    EXPECT_EQ(manager->GetAudioClip(T::UITap), nullptr);
}

TEST_F(AudioManagerTest, PawnStepsChooseTheirClip) {
    Start();
    // Steps 2 to 6 have numbered clips. One step uses the plain name, and so do the values tried
    // outside 1 to 6.
    const std::pair<int, const char*> cases[] = {
        {1, "TokenReachHome"},  {2, "TokenReachHome2"}, {3, "TokenReachHome3"},
        {4, "TokenReachHome4"}, {5, "TokenReachHome5"}, {6, "TokenReachHome6"},
        {0, "TokenReachHome"},  {7, "TokenReachHome"},  {-3, "TokenReachHome"}};
    for (const auto& [steps, clip] : cases) {
        env.device.Take();
        manager->PlayPawnMovementSound(steps);
        EXPECT_EQ(env.device.Take(), Calls{std::string("play ") + clip}) << steps << " steps";
        // Frees the player for the next round. Without this the three effect players would be busy
        // by the fourth case, and its log would also hold a "stop".
        env.device.Finish(clip);
    }
}

// Effects overlap by taking the next idle player, but taps share one player, so a second tap cuts
// off the first. The effect pool stays untouched, as the loop at the end shows.
TEST_F(AudioManagerTest, TapRestartsOnItsOwnPlayer) {
    Start();
    env.device.Take();
    manager->PlayUITapSound();
    manager->PlayUITapSound();
    EXPECT_EQ(env.device.Take(), (Calls{"play UITap", "stop UITap", "play UITap"}));
    EXPECT_EQ(manager->uiTapAudioSource->clip->name, "UITap");
    for (std::size_t i = 0; i < manager->sfxAudioSource.size(); ++i) EXPECT_EQ(ClipOn(i), "") << i;
}

TEST_F(AudioManagerTest, EffectsOffSilenceEffectsAndLeaveTheMusic) {
    Start();
    SetSwitches(true, false);
    // Drops the start-up call along with anything the switch itself caused, so the next check
    // covers just the three requests.
    env.device.Take();
    manager->PlaySFXSound(T::DiceRoll);
    manager->PlayUITapSound();
    manager->PlayPawnMovementSound(3);
    EXPECT_EQ(env.device.Take(), Calls{});
    EXPECT_TRUE(env.device.Playing("BGMusic"));

    SetSwitches(true, true);
    // Effects asked for while the switch was off are not made up for later: the log holds this one
    // alone.
    manager->PlaySFXSound(T::DiceRoll);
    EXPECT_EQ(env.device.Take(), (Calls{"play DiceRoll"}));
}

TEST_F(AudioManagerTest, MusicFollowsTheScene) {
    Start();
    Switch("MainMenu");
    // The log still holds the call from Start. Entering the main menu added neither a stop nor a
    // second play.
    EXPECT_EQ(env.device.Take(), (Calls{"play BGMusic"})) << "the lobby track plays on into the lobby";

    Switch("Gameplay");
    EXPECT_TRUE(manager->isGameplay);
    // The old track stops before the new one starts, so the two do not overlap.
    EXPECT_EQ(env.device.Take(), (Calls{"stop BGMusic", "play BGMusicGamePlay"}));
    EXPECT_FLOAT_EQ(env.device.VolumeOf("BGMusicGamePlay"), 0.4f);
    EXPECT_TRUE(env.device.Loops("BGMusicGamePlay"));

    Switch("MainMenu");
    EXPECT_FALSE(manager->isGameplay);
    EXPECT_EQ(env.device.Take(), (Calls{"stop BGMusicGamePlay", "play BGMusic"}));
}

TEST_F(AudioManagerTest, MusicSwitchStopsAndResumesTheScenesTrack) {
    Start();
    Switch("Gameplay");
    env.device.Take();

    SetSwitches(false, true);
    EXPECT_EQ(env.device.Take(), (Calls{"stop BGMusicGamePlay"}));
    // Neither a direct request nor a change of scene may start music while the switch is off.
    manager->PlayBackGroundMusic();
    Switch("MainMenu");
    EXPECT_EQ(env.device.Take(), Calls{}) << "no music while the switch is off, whatever the scene";
    // The log is not emptied after this change, so the check after switching on also shows that
    // this change was silent.
    Switch("Gameplay");

    SetSwitches(true, true);
    EXPECT_EQ(env.device.Take(), (Calls{"play BGMusicGamePlay"}));
    // Applying unchanged settings must not restart the track from its beginning.
    manager->RefreshSoundState();
    EXPECT_EQ(env.device.Take(), Calls{}) << "a playing track is left alone";
}

struct PauseCase {
    const char* name;
    // Done 1 s into the pause.
    std::function<void(AudioManagerTest&)> meanwhile;
    Calls atResume;
};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

// AudioManagerTest already derives from testing::Test, so the parameter comes from
// WithParamInterface. TestWithParam would bring in a second Test base.
class MusicPauseTest : public AudioManagerTest, public testing::WithParamInterface<PauseCase> {};

TEST_P(MusicPauseTest, ThePausedMusicReturnsAfterTheClip) {
    Start();
    env.device.Take();
    // Pausing does not play the clip, it just stops the music for as long as the clip lasts. The
    // effect is started separately by the next call.
    manager->StopBackGroundMusic(T::SuccessSound);
    manager->PlaySFXSound(T::SuccessSound);
    EXPECT_EQ(env.device.Take(), (Calls{"stop BGMusic", "play SuccessSound"}));

    env.RunFor(1);
    GetParam().meanwhile(*this);
    env.device.Take();
    // 1 + 1.4 = 2.4 s after the pause, just short of the 2.5 s that StandardList gives
    // SuccessSound.
    env.RunFor(1.4);
    EXPECT_EQ(env.device.Take(), Calls{}) << "too early";
    // Now 2.6 s have passed, so a return that is still due at 2.5 s has happened.
    env.RunFor(0.2);
    EXPECT_EQ(env.device.Take(), GetParam().atResume);
}

// An empty call list expects silence up to 2.6 s: the return due at 2.5 s was dropped or moved.
// MusicTurnedOff shows that a pending return respects a switch changed during the pause.
INSTANTIATE_TEST_SUITE_P(
    Cases, MusicPauseTest,
    testing::Values(PauseCase{"NothingElse", [](AudioManagerTest&) {}, {"play BGMusic"}},
                    PauseCase{"MusicTurnedOff", [](AudioManagerTest& t) { t.SetSwitches(false, true); }, {}},
                    // The new scene starts its own track at once; it is not restarted later.
                    PauseCase{"SceneChanged", [](AudioManagerTest& t) { t.Switch("Gameplay"); }, {}},
                    // A later pause moves the return: after 1 + 2.5 s, which is not yet.
                    PauseCase{"PausedAgain",
                              [](AudioManagerTest& t) {
                                  t.manager->StopBackGroundMusic(AudioClipsType::SuccessSound);
                              },
                              {}}),
    [](const testing::TestParamInfo<PauseCase>& info) { return std::string(info.param.name); });

TEST_F(AudioManagerTest, PausingForATypeWithoutAClipStopsNothing) {
    std::vector<AudioData> list = StandardList();
    AudioData silent = Entry(T::FailSound, "FailSound");
    silent.audioClip.reset();
    // The first entry of a type wins, so putting this one in front hides the FailSound entry of
    // StandardList, which does have a clip.
    list.insert(list.begin(), silent);
    Start(list);
    env.device.Take();

    // Two ways to have no clip: MagicDice has no entry, FailSound has an entry without a clip.
    // Without a length there is no moment of return, so the music plays on and a warning names the
    // type.
    manager->StopBackGroundMusic(T::MagicDice);
    manager->StopBackGroundMusic(T::FailSound);
    // Longer than the longest effect in the list, so a return scheduled by mistake would show up
    // in the log.
    env.RunFor(3);
    EXPECT_EQ(env.device.Take(), Calls{});
    EXPECT_TRUE(env.device.Playing("BGMusic"));
    EXPECT_TRUE(env.Warned("MagicDice"));
    EXPECT_TRUE(env.Warned("FailSound"));
}

TEST_F(AudioManagerTest, ASecondManagerDestroysItself) {
    Start();
    Engine::GameObject* second = env.engine.Scenes().PersistentScene().CreateRoot("SecondAudio");
    // Attached while the first manager is alive. The frame after it gives the removal time to take
    // effect.
    AttachAudioManager(second, env.settings, std::make_shared<AudioDataObject>());
    env.engine.Frame(1.0 / 60);
    // Compares addresses, so it must be the earlier manager that stays and the newcomer that goes.
    EXPECT_EQ(env.engine.Scenes().FindObjectsOfType<AudioManager>(true), std::vector<AudioManager*>{manager});
    EXPECT_EQ(env.engine.Scenes().FindByPath("Init/SecondAudio"), nullptr);

    env.device.Take();
    Switch("Gameplay");
    EXPECT_EQ(env.device.Take(), (Calls{"stop BGMusic", "play BGMusicGamePlay"})) << "one manager answers";
}

TEST_F(AudioManagerTest, TooFewPlayersAreRaisedToTwo) {
    // Of the two players the last one is kept out of the effect pool, which leaves player 0 alone.
    // The second effect therefore replaces the first there, and player 1 stays without a clip.
    Start(StandardList(), 0);
    ASSERT_EQ(manager->sfxAudioSource.size(), 2u);
    manager->PlaySFXSound(T::DiceRoll);
    manager->PlaySFXSound(T::TokenKill);
    EXPECT_EQ(ClipOn(0), "TokenKill");
    EXPECT_EQ(ClipOn(1), "");
}

// A stored switch holds from the first frame, before the main menu reads it again.
TEST(AudioManagerStartTest, StoredSwitchesApplyAtStart) {
    struct Case {
        const char* name;
        std::optional<int> music;
        std::optional<int> sfx;
        bool musicPlays;
        bool effectsPlay;
    };
    // A switch without a stored value is on, 0 turns it off and 1 keeps it on. The values 5 and -1
    // also count as on.
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, true, true},
        {"both off", 0, 0, false, false},
        {"music off", 0, 1, false, true},
        {"effects off", 1, 0, true, false},
        {"not a switch value", 5, -1, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new environment for each case brings an empty preference store, so values from one
        // case do not reach the next.
        Audio::Testing::AudioEnvironment fresh;
        // Stored after the environment has set up the preferences and before the scene loads,
        // because the manager takes its switches from them as it starts.
        if (c.music) Core::SecuredPlayerPrefs::SetInt("isMusicOn", *c.music);
        if (c.sfx) Core::SecuredPlayerPrefs::SetInt("isSfxOn", *c.sfx);
        auto data = std::make_shared<AudioDataObject>();
        data->audiosDataList = StandardList();
        AudioManager* started = nullptr;
        fresh.engine.Scenes().RegisterScene("Init", [data, &fresh, &started](Engine::Scene& scene) {
            started = AttachAudioManager(scene.CreateRoot("AudioManager"), fresh.settings, data);
        });
        fresh.engine.Scenes().LoadScene("Init");
        fresh.engine.Frame(1.0 / 60);
        ASSERT_NE(started, nullptr);
        EXPECT_EQ(fresh.device.Playing("BGMusic"), c.musicPlays);
        EXPECT_EQ(started->isMusicOn, c.musicPlays);
        started->PlaySFXSound(T::DiceRoll);
        EXPECT_EQ(fresh.device.Playing("DiceRoll"), c.effectsPlay);
        // Matters for the case that stored no music value: the key must still be absent after the
        // manager has read it.
        EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey("isMusicOn") && !c.music) << "reading stores nothing";
    }
}

}  // namespace
}  // namespace Zorvik::Audio
