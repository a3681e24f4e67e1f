/*
 * Runs Resources against real files in a fresh temporary directory, checking which names it
 * accepts, which file it picks for a name and what it reports when nothing usable is found. The
 * fixture makes the directory, installs its own log as the current one and collects the warnings,
 * while a counting decoder stands in for real image decoding. Each test first writes its files,
 * often with the WAV builder, then loads by name and compares results, warnings and decode counts.
 * The log has to be installed before the first load and taken down before the fixture dies.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace Zorvik::Engine {
namespace {

namespace fs = std::filesystem;

// Creates the parent directories first, because an ofstream opens a file but makes no directories.
// The stream is a temporary, so it is flushed and closed at the end of the statement and the next
// line of a test can already read the whole file.
void WriteBytes(const fs::path& path, std::string_view bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Appends the low bytes of value, lowest first, as RIFF files store numbers: 8000 is 0x1F40, so
// four bytes come out as 40 1F 00 00. Keep bytes at 4 or less, since a shift by 32 on a 32-bit
// value is undefined.
void PutLe(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

struct WavShape {
    std::uint32_t sampleRate;
    std::uint16_t channels;
    std::uint16_t bits;
    std::uint32_t frames;
    bool listChunkFirst;          // an odd-sized chunk before "fmt ", padded to an even size
    std::uint32_t declaredExtra;  // data size claims more bytes than the file holds
};

// Builds the part after the first eight bytes, then prefixes "RIFF" and its size, which is known
// only at the end. With {8000, 1, 16, 800, false, 0} a frame takes 2 bytes, the samples 1600, the
// body 4 + 24 + 1608 = 1636 and the file 1644.
std::string MakeWav(const WavShape& shape) {
    const std::uint32_t blockAlign = shape.channels * shape.bits / 8u;
    const std::uint32_t dataSize = shape.frames * blockAlign;
    std::string body = "WAVE";
    if (shape.listChunkFirst) {
        body += "LIST";
        // The size says 3 although 4 bytes follow, because RIFF leaves the pad byte out of the
        // count. A reader that skips just 3 bytes lands on the pad and misses "fmt ".
        PutLe(body, 3, 4);
        body += "abc";
        body.push_back('\0');
    }
    body += "fmt ";
    PutLe(body, 16, 4);
    PutLe(body, 1, 2);
    PutLe(body, shape.channels, 2);
    PutLe(body, shape.sampleRate, 4);
    PutLe(body, shape.sampleRate * blockAlign, 4);
    PutLe(body, blockAlign, 2);
    PutLe(body, shape.bits, 2);
    body += "data";
    PutLe(body, dataSize + shape.declaredExtra, 4);
    body.append(dataSize, '\0');
    std::string file = "RIFF";
    PutLe(file, static_cast<std::uint32_t>(body.size()), 4);
    return file + body;
}

class ResourcesTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the six X in place, so it needs a writable buffer, and the string then
        // holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "zorvik-resources-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
        // The root sits one level below the temporary directory, which leaves room for files
        // beside it that a name must not reach.
        root_ = base_ / "assets";
        fs::create_directories(root_);
        log_.SetWritesToStderr(false);
        log_.AddListener([this](LogLevel level, std::string_view m) {
            if (level >= LogLevel::Warning) warnings_.emplace_back(m);
        });
        Log::SetCurrent(&log_);
    }

    void TearDown() override {
        // The log is a member of the fixture, so the global pointer is cleared before that member
        // is destroyed. The error_code overload keeps a failed removal from throwing.
        Log::SetCurrent(nullptr);
        std::error_code ec;
        fs::remove_all(base_, ec);
    }

    // Gives a decoder that never opens the file, so the bytes under a .png name don't matter. It
    // counts its calls in decodes_, which lets a test tell a cached sprite from a newly decoded
    // one.
    ImageDecoder CountingDecoder() {
        return [this](const fs::path& file) {
            ++decodes_;
            auto sprite = std::make_shared<Sprite>();
            sprite->name = file.filename().string();
            sprite->width = 1;
            sprite->height = 1;
            sprite->rgba = {1, 2, 3, 4};
            return SpritePtr(sprite);
        };
    }

    fs::path base_;
    fs::path root_;
    Log log_;
    std::vector<std::string> warnings_;
    int decodes_ = 0;
};

TEST_F(ResourcesTest, RefusesNamesThatCouldLeaveTheRoot) {
    WriteBytes(base_ / "outside.json", "secret");
    WriteBytes(base_ / "sprites" / "outside.png", "png");
    WriteBytes(base_ / "audio" / "outside.wav", MakeWav({8000, 1, 16, 800, false, 0}));
    WriteBytes(root_ / "sprites" / "inside.png", "png");
    // Joining the absolute first name to the root would replace the root and find outside.json.
    // The name with a NUL is given its length, 11, because a plain literal would end at the NUL
    // and become "inside".
    const std::string names[] = {
        (base_ / "outside").string(),    "../outside", "sprites/../../outside", "..", "sprites\\inside",
        std::string("inside\0.png", 11), "",
    };
    Resources resources(root_);
    resources.SetImageDecoder(CountingDecoder());
    for (const std::string& name : names) {
        warnings_.clear();
        EXPECT_EQ(resources.LoadText(name), std::nullopt) << testing::PrintToString(name);
        EXPECT_EQ(resources.LoadSprite(name), nullptr) << testing::PrintToString(name);
        EXPECT_EQ(resources.LoadAudioClip(name), std::nullopt) << testing::PrintToString(name);
        // One warning from each of the three loaders; the list is cleared for each name.
        EXPECT_EQ(warnings_.size(), 3u) << testing::PrintToString(name);
    }
    EXPECT_EQ(decodes_, 0);
}

TEST_F(ResourcesTest, TextIsFoundWithOrWithoutItsExtension) {
    WriteBytes(root_ / "Languages" / "english.json", R"({"hello":"Hello"})");
    WriteBytes(root_ / "notes.txt", "plain notes");
    WriteBytes(root_ / "exact.json", "exact");
    WriteBytes(root_ / "both", "as given");
    WriteBytes(root_ / "both.json", "with json");
    WriteBytes(root_ / "both.txt", "with txt");
    WriteBytes(root_ / "folder.json", "the file beside the folder");
    fs::create_directories(root_ / "folder");
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    // "both" shows that the name as given wins over the added extensions, and "folder" that a
    // directory of that name is passed over for folder.json.
    const Case cases[] = {
        {"Languages/english", R"({"hello":"Hello"})"},
        {"notes", "plain notes"},
        {"exact.json", "exact"},
        {"both", "as given"},
        {"folder", "the file beside the folder"},
        {"Languages/hindi", std::nullopt},
    };
    const Resources resources(root_);
    for (const Case& c : cases) EXPECT_EQ(resources.LoadText(c.path), c.text) << c.path;
}

TEST_F(ResourcesTest, SpritesComeFromRegistrationThenCachedFiles) {
    WriteBytes(root_ / "sprites" / "dice.png", "png bytes");
    WriteBytes(root_ / "sprites" / "icons" / "coin.png", "png bytes");
    Resources resources(root_);
    resources.SetImageDecoder(CountingDecoder());

    const SpritePtr first = resources.LoadSprite("dice");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->name, "dice.png");
    EXPECT_EQ(resources.LoadSprite("dice"), first);
    EXPECT_EQ(decodes_, 1);

    const auto generated = std::make_shared<const Sprite>(Sprite{"generated dice", 2, 2, {}});
    // Registration replaces the sprite already cached from the file. Only the files dice and coin
    // reach the decoder, hence the final count of 2.
    resources.RegisterSprite("dice", generated);
    EXPECT_EQ(resources.LoadSprite("dice"), generated);

    resources.RegisterSprite("board", generated);
    EXPECT_EQ(resources.LoadSprite("board"), generated);
    ASSERT_NE(resources.LoadSprite("icons/coin"), nullptr);

    EXPECT_EQ(resources.LoadSprite("missing"), nullptr);
    EXPECT_EQ(resources.LoadSprite("missing"), nullptr);
    EXPECT_EQ(warnings_.size(), 1u) << "a missing sprite is reported once";
    EXPECT_EQ(decodes_, 2);
}

// A missing decoder and a throwing one both end in null, not in an exception. Each new decoder
// also makes the loader forget the earlier failure, or the last load would still give null.
TEST_F(ResourcesTest, FailingOrAbsentDecoderGivesNoSprite) {
    WriteBytes(root_ / "sprites" / "broken.png", "not a png");
    Resources resources(root_);
    EXPECT_EQ(resources.LoadSprite("broken"), nullptr);
    resources.SetImageDecoder([](const fs::path&) -> SpritePtr { throw std::runtime_error("bad header"); });
    EXPECT_EQ(resources.LoadSprite("broken"), nullptr) << "a new decoder gets a fresh try";
    resources.SetImageDecoder(CountingDecoder());
    EXPECT_NE(resources.LoadSprite("broken"), nullptr);
}

TEST_F(ResourcesTest, WavLengthComesFromTheHeader) {
    struct Case {
        const char* name;
        WavShape shape;
        double seconds;
    };
    // Length is sample bytes over bytes per second: the stereo case has 44100 * 4 bytes at 176400
    // a second, so 1 s. The last case declares 116000 bytes, which would give 7.25 s, but holds
    // 16000, so the expected 1 s shows that the bytes present set the limit.
    const Case cases[] = {
        {"mono 16-bit", {8000, 1, 16, 4000, false, 0}, 0.5},
        {"stereo 16-bit", {44100, 2, 16, 44100, false, 0}, 1.0},
        {"8-bit after a padded chunk", {22050, 1, 8, 11025, true, 0}, 0.5},
        {"data size beyond the end of the file", {8000, 1, 16, 8000, false, 100000}, 1.0},
    };
    const Resources resources(root_);
    for (const Case& c : cases) {
        WriteBytes(root_ / "audio" / (std::string(c.name) + ".wav"), MakeWav(c.shape));
        const auto clip = resources.LoadAudioClip(c.name);
        ASSERT_TRUE(clip.has_value()) << c.name;
        EXPECT_EQ(clip->name, c.name);
        EXPECT_EQ(clip->path, (root_ / "audio" / (std::string(c.name) + ".wav")).string());
        EXPECT_DOUBLE_EQ(clip->length, c.seconds) << c.name;
    }
    WriteBytes(root_ / "audio" / "garbage.wav", "RIFF");
    // A file too short for a header still gives a clip, with length 0.
    EXPECT_EQ(resources.LoadAudioClip("garbage")->length, 0);
}

TEST_F(ResourcesTest, AudioPrefersWavThenOgg) {
    WriteBytes(root_ / "audio" / "music.ogg", "OggS");
    WriteBytes(root_ / "audio" / "dice.ogg", "OggS");
    WriteBytes(root_ / "audio" / "dice.wav", MakeWav({8000, 1, 16, 800, false, 0}));
    const Resources resources(root_);
    EXPECT_EQ(resources.LoadAudioClip("music")->path, (root_ / "audio" / "music.ogg").string());
    EXPECT_EQ(resources.LoadAudioClip("dice")->path, (root_ / "audio" / "dice.wav").string());
    EXPECT_EQ(resources.LoadAudioClip("silence"), std::nullopt);
}

}  // namespace
}  // namespace Zorvik::Engine
