/*
 * Tests TAudioManager, which plays clips on named players that belong to a music or an effects
 * category. Create builds a manager with three players and two clip groups in the persistent
 * scene. The switches are stored in the preferences and act by muting the players of their
 * category, so the tests look at both the stored number and the mute flags. Play and PlayOneShot
 * look a clip up by name, with an optional group, and a failed lookup leads to a warning and no
 * device call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "audio/TAudioManager.h"
#include "core/GlobalConstants.h"
#include "engine/AudioSource.h"
#include "engine/GameObject.h"
#include "engine/Lifecycle.h"
#include "engine/Scene.h"

namespace Zorvik::Audio {
namespace {

using Calls = std::vector<std::string>;
using Engine::AudioClip;
using Engine::AudioSource;

// An empty path marks a clip as not loaded, and such a clip is treated as not found.
AudioClip Clip(std::string name, bool loaded = true) {
    return AudioClip{name, loaded ? "/clips/" + name + ".wav" : "", 1.0};
}

// "Roll" and "roll" differ in case alone, so a search that ignores case has to decide between them
// by group.
std::shared_ptr<const AudioGroupMasterData> Groups() {
    auto data = std::make_shared<AudioGroupMasterData>();
    data->audioGroups = {
        {"Board", {Clip("Roll"), Clip("Hop"), Clip("Unloaded", false)}},
        {"Menu", {Clip("Theme"), Clip("roll")}},
    };
    return data;
}

class TAudioManagerTest : public testing::Test {
protected:
    // A manager with players General (music), Effects and Voice (sfx), awake at once.
    TAudioManager* Create(const char* name = "TAudio") {
        // The groups and players are filled in after AddComponent, yet the stored switches must
        // have muted them by the time Create returns. Set-up therefore waits until this scope
        // closes, and the assignments have to stay inside it.
        Engine::BuildScope scope;
        auto* object = scene_.CreateRoot(name);
        auto* created = object->AddComponent<TAudioManager>();
        created->audioGroupMasterData = Groups();
        const std::pair<std::string, std::string_view> players[] = {
            {std::string(Core::GlobalConstants::GENERALAUDIOSOURCENAME), TAudioManager::MusicCategory},
            {"Effects", TAudioManager::SfxCategory},
            {"Voice", TAudioManager::SfxCategory}};
        for (const auto& [playerName, category] : players) {
            // Each player is a child object with its own source, so it can be muted and stopped
            // separately.
            auto* source = Engine::GameObject::Create(playerName, object)->AddComponent<AudioSource>();
            created->audioSources.push_back({playerName, std::string(category), source});
        }
        return created;
    }

    // Dereferences the lookup result, so the player must be one that Create added.
    static bool Muted(const TAudioManager& manager, std::string_view player) {
        return manager.GetAudioSource(player)->mute;
    }

    Audio::Testing::AudioEnvironment env_;
    // Refers into env_, which has to be declared first so that it is built first.
    Engine::Scene& scene_ = env_.engine.Scenes().PersistentScene();
};

TEST_F(TAudioManagerTest, StoredSwitchesMuteTheirCategoryAtCreation) {
    struct Case {
        std::optional<int> sound;
        std::optional<int> music;
        bool sfxMuted;
        bool musicMuted;
    };
    // A switch without a stored value counts as on. "sound" governs both Effects and Voice,
    // "music" governs General.
    const Case cases[] = {{std::nullopt, std::nullopt, false, false},
                          {0, std::nullopt, true, false},
                          {std::nullopt, 0, false, true},
                          {0, 0, true, true},
                          {1, 1, false, false}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index);
        // The environment is shared by the cases, so values left by the previous one have to be
        // cleared.
        env_.prefs.DeleteAll();
        if (c.sound) env_.prefs.SetInt("sound", *c.sound);
        if (c.music) env_.prefs.SetInt("music", *c.music);
        // Managers of earlier cases stay alive, and the index gives each object its own name.
        TAudioManager* manager = Create(("TAudio" + std::to_string(index++)).c_str());
        EXPECT_EQ(manager->IsSoundOn(), !c.sfxMuted);
        EXPECT_EQ(manager->IsMusicOn(), !c.musicMuted);
        EXPECT_EQ(Muted(*manager, "Effects"), c.sfxMuted);
        EXPECT_EQ(Muted(*manager, "Voice"), c.sfxMuted);
        EXPECT_EQ(Muted(*manager, "General"), c.musicMuted);
    }
}

TEST_F(TAudioManagerTest, SwitchesAreStoredAndReadByTheNextManager) {
    TAudioManager* manager = Create();
    manager->SetSound(false);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(env_.prefs.GetInt("sound", -1), 0);
    EXPECT_TRUE(Muted(*manager, "Effects"));
    EXPECT_FALSE(Muted(*manager, "General"));
    manager->SetMusic(false);
    EXPECT_EQ(env_.prefs.GetInt("music", -1), 0);
    EXPECT_TRUE(Muted(*manager, "General"));

    // Takes both switches from the preferences, without any call to SetSound or SetMusic on it.
    TAudioManager* next = Create("Next");
    EXPECT_TRUE(Muted(*next, "Voice"));
    EXPECT_TRUE(Muted(*next, "General"));

    // Turning sound back on leaves the music muted, so the two switches do not affect each other.
    manager->SetSound(true);
    EXPECT_EQ(env_.prefs.GetInt("sound", -1), 1);
    EXPECT_FALSE(Muted(*manager, "Effects"));
    EXPECT_TRUE(Muted(*manager, "General"));
}

TEST_F(TAudioManagerTest, ClipsAreFoundByNameIgnoringCase) {
    const TAudioManager* manager = Create();
    struct Case {
        const char* clip;
        const char* group;
        const char* found;  // null: none
        const char* foundPath;
    };
    // An empty group searches them all, and a named group is searched alone: "hop" exists in
    // Board, so asking for it in Menu finds nothing. An unknown group finds nothing either.
    const Case cases[] = {
        {"ROLL", "", "Roll", "/clips/Roll.wav"},      // every group in order: Board first
        {"roll", "menu", "roll", "/clips/roll.wav"},  // only the named group
        {"hop", "Menu", nullptr, nullptr},           {"Theme", "", "Theme", "/clips/Theme.wav"},
        {"Unloaded", "", nullptr, nullptr},          {"Missing", "", nullptr, nullptr},
        {"Roll", "Nowhere", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.clip) + " in " + c.group);
        const AudioClip* clip = manager->GetClip(c.clip, c.group);
        if (!c.found) {
            EXPECT_EQ(clip, nullptr);
            continue;
        }
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, c.found);
        EXPECT_EQ(clip->path, c.foundPath);
    }
}

TEST_F(TAudioManagerTest, PlaysOnTheNamedPlayerAndReportsMissingClips) {
    TAudioManager* manager = Create();
    // Group names ignore case too: "board" finds Board.
    manager->Play("Effects", "hop", "board");
    manager->PlayOneShot("Voice", "theme");
    EXPECT_EQ(env_.device.Take(), (Calls{"play Hop", "play Theme"}));
    EXPECT_EQ(manager->GetAudioSource("Effects")->clip->name, "Hop");
    EXPECT_FALSE(manager->GetAudioSource("Voice")->clip) << "a one-shot leaves the player's clip";

    // Three failures in turn: a clip that is not loaded, a clip name that is in no group and a
    // player that does not exist.
    manager->Play("Effects", "Unloaded", "Board");
    manager->PlayOneShot("Effects", "Nothing");
    manager->Play("Nobody", "Roll");
    EXPECT_EQ(env_.device.Take(), Calls{});
    EXPECT_TRUE(env_.Warned("Audio Clip is either null or not loaded Unloaded, Board"));
    // The message joins clip and group with a comma, so an empty group leaves the comma and space
    // at its end.
    EXPECT_TRUE(env_.Warned("Audio Clip is either null or not loaded Nothing, "));
    EXPECT_TRUE(env_.Warned("Nobody"));

    // Hop is still there to be stopped, so the failed Play calls on this player did not interrupt
    // it.
    manager->Stop("Effects");
    EXPECT_EQ(env_.device.Take(), (Calls{"stop Hop"}));
}

TEST_F(TAudioManagerTest, LeavingTheAppSilencesTheGeneralPlayerUntilItReturns) {
    TAudioManager* manager = Create();
    manager->Play("General", "Theme");
    manager->Play("Effects", "Roll");
    env_.device.Take();

    env_.engine.SetApplicationPaused(true);
    // Both players were sounding, but just the general one stops; the effect is left alone.
    EXPECT_EQ(env_.device.Take(), (Calls{"stop Theme"}));
    env_.engine.SetApplicationPaused(false);
    EXPECT_EQ(env_.device.Take(), (Calls{"play Theme"}));

    // Silent when the app left: nothing starts when it returns.
    manager->Stop("General");
    env_.device.Take();
    env_.engine.SetApplicationPaused(true);
    env_.engine.SetApplicationPaused(false);
    EXPECT_EQ(env_.device.Take(), Calls{});
}

}  // namespace
}  // namespace Zorvik::Audio
