/*
 * Checks the list that pairs clip types with clips, from the type names up to the loaded files.
 * The first test ties each enum value to its name, which the JSON text uses as its key and the
 * shipped assets use as their clip name. FromJson is tested on literal text and loads no clips,
 * while Load runs against the real assets folder and a temporary folder built by its test. Tests
 * that parse or load create an AudioEnvironment first, because it captures the warnings that
 * report bad entries.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "AudioTestSupport.h"
#include "app/CommandLine.h"
#include "audio/AudioClipsType.h"
#include "audio/AudioDataObject.h"
#include "engine/Resources.h"

namespace Zorvik::Audio {
namespace {

TEST(AudioClipsTypeTest, EveryValueHasTheNameOfItsClipAndParsesBack) {
    std::set<std::string_view> names;
    for (const AudioClipsType type : AllAudioClipsTypes()) {
        const std::string_view name = ToString(type);
        EXPECT_NE(name, "Unknown");
        EXPECT_EQ(ParseAudioClipsType(name), type) << name;
        names.insert(name);
    }
    // The set merges equal names, so it ends up smaller than the type list as soon as two types
    // share one.
    EXPECT_EQ(names.size(), AllAudioClipsTypes().size()) << "two values share a name";
    EXPECT_EQ(ToString(AudioClipsType::DiceRoll), "DiceRoll");
    // Pins a number as well as the names, so renumbering the enum shows up here.
    EXPECT_EQ(static_cast<int>(AudioClipsType::TokenReachHome6), 24);
    // Parsing is case-sensitive, and text that names no type gives an empty result instead of a
    // default type.
    EXPECT_FALSE(ParseAudioClipsType("diceroll"));
    EXPECT_FALSE(ParseAudioClipsType(""));
}

// The shipped list: one entry per type, each naming a real WAV clip of that type's name.
TEST(AudioClipListTest, TheShippedListHasAPlayableClipForEveryType) {
    // Must exist before Load, since its log listener collects the warnings checked below.
    Audio::Testing::AudioEnvironment environment;
    const Engine::Resources resources(App::AssetsFolder(App::ProcessEnvironment));
    const AudioDataObject list = AudioDataObject::Load(resources);
    // The streamed part runs only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(environment.warnings.empty()) << environment.warnings.front();

    std::set<AudioClipsType> seen;
    for (const AudioData& data : list.audiosDataList) {
        const std::string_view name = ToString(data.clipType);
        EXPECT_TRUE(seen.insert(data.clipType).second) << name << " is listed twice";
        EXPECT_EQ(data.audioAssetReference, name);
        // ASSERT, because the lines below dereference the clip. It ends the test, so the second
        // loop also runs only when each entry has a clip.
        ASSERT_TRUE(data.audioClip) << name;
        EXPECT_EQ(data.audioClip->name, name);
        EXPECT_EQ(std::filesystem::path(data.audioClip->path).extension(), ".wav") << name;
        EXPECT_GT(data.audioClip->length, 0.05) << name;
        // A volume of 0 passes the parser but would leave the clip inaudible.
        EXPECT_GT(data.volume, 0) << name;
    }
    // Together with the duplicate check above, equal sizes mean that each type is listed exactly
    // once.
    EXPECT_EQ(seen.size(), AllAudioClipsTypes().size());
    // The music loops for a while; effects stay short.
    for (const AudioData& data : list.audiosDataList) {
        const bool music =
            data.clipType == AudioClipsType::BGMusic || data.clipType == AudioClipsType::BGMusicGamePlay;
        if (music)
            EXPECT_GE(data.audioClip->length, 8) << ToString(data.clipType);
        else
            EXPECT_LE(data.audioClip->length, 6) << ToString(data.clipType);
    }
}

// One JSON text and the entries expected from it, as type and volume in list order. The flag warns
// says whether there is at least one warning, not how many.
struct ParseCase {
    const char* name;
    const char* text;
    std::vector<std::pair<AudioClipsType, float>> entries;
    bool warns;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

class AudioListParseTest : public testing::TestWithParam<ParseCase> {};

TEST_P(AudioListParseTest, KeepsGoodEntriesInOrderAndSkipsBadOnes) {
    Audio::Testing::AudioEnvironment environment;
    const ParseCase& c = GetParam();
    const AudioDataObject list = AudioDataObject::FromJson(c.text);
    // ASSERT, because the loop indexes the parsed list by the expected count.
    ASSERT_EQ(list.audiosDataList.size(), c.entries.size());
    for (std::size_t i = 0; i < c.entries.size(); ++i) {
        EXPECT_EQ(list.audiosDataList[i].clipType, c.entries[i].first) << i;
        EXPECT_FLOAT_EQ(list.audiosDataList[i].volume, c.entries[i].second) << i;
        EXPECT_FALSE(list.audiosDataList[i].audioClip) << "FromJson loads no clips";
    }
    EXPECT_EQ(!environment.warnings.empty(), c.warns);
}

// A missing volume counts as 1, while 3 is cut to 1 and -1 is raised to 0 without a warning. In
// BadEntriesSkipped five of the six elements go: a bare number, an unknown type name, a numeric
// type, a missing reference and an empty one. The sixth stays, with its text volume read as 1.
// Case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioListParseTest,
    testing::Values(
        ParseCase{
            "DuplicatesKeptInOrder",
            R"({"audiosDataList":[{"clipType":"DiceRoll","volume":0.5,"audioAssetReference":"A"},
                                        {"clipType":"UITap","audioAssetReference":"B"},
                                        {"clipType":"DiceRoll","volume":0.9,"audioAssetReference":"C"}]})",
            {{AudioClipsType::DiceRoll, 0.5f}, {AudioClipsType::UITap, 1}, {AudioClipsType::DiceRoll, 0.9f}},
            false},
        ParseCase{"VolumeKeptWithinRange",
                  R"({"audiosDataList":[{"clipType":"UITap","volume":3,"audioAssetReference":"A"},
                                        {"clipType":"DiceRoll","volume":-1,"audioAssetReference":"B"}]})",
                  {{AudioClipsType::UITap, 1}, {AudioClipsType::DiceRoll, 0}},
                  false},
        ParseCase{"BadEntriesSkipped",
                  R"({"audiosDataList":[7, {"clipType":"Thunder","audioAssetReference":"A"},
                                        {"clipType":2,"audioAssetReference":"A"},
                                        {"clipType":"UITap"}, {"clipType":"UITap","audioAssetReference":""},
                                        {"clipType":"TokenKill","volume":"loud","audioAssetReference":"K"}]})",
                  {{AudioClipsType::TokenKill, 1}},
                  true},
        ParseCase{"NotJson", "{\"audiosDataList\": [", {}, true},
        ParseCase{"NoList", R"({"audios":[]})", {}, true},
        ParseCase{"ListNotAnArray", R"({"audiosDataList":{}})", {}, true}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// A missing clip file costs the entry its clip but not its place in the list, whereas a missing
// list file gives an empty list.
TEST(AudioClipListTest, AMissingClipFileLeavesTheEntryWithoutAClip) {
    Audio::Testing::AudioEnvironment environment;
    std::string pattern = (std::filesystem::temp_directory_path() / "zorvik-audio-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so it needs a writable string, which afterwards
    // holds the path of the new folder.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path root = pattern;
    std::filesystem::create_directories(root / "audio");
    {
        // The unnamed stream closes at the end of this statement, so the JSON is on disk before
        // Load reads it.
        std::ofstream(root / "audio" / "AudioDataObject.json")
            << R"({"audiosDataList":[{"clipType":"UITap","audioAssetReference":"Gone"}]})";
    }
    const AudioDataObject list = AudioDataObject::Load(Engine::Resources(root));
    ASSERT_EQ(list.audiosDataList.size(), 1u);
    EXPECT_FALSE(list.audiosDataList[0].audioClip);
    EXPECT_TRUE(environment.Warned("Gone"));

    EXPECT_TRUE(AudioDataObject::Load(Engine::Resources(root / "nowhere")).audiosDataList.empty());
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace Zorvik::Audio
