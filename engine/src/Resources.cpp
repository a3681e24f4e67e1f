/*
 * Finds texts, sprites and audio clips by name below a root directory. Each load checks the name
 * first and then tries fixed suffixes; a refused name or missing file gives an empty result, not
 * an exception. Sprites come from registered_, then cache_, then the decoder, while texts and
 * clips are looked up on disk at each call. The maps have no lock, so calls that load or register
 * sprites must not overlap.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>

#include "engine/Log.h"

namespace Zorvik::Engine {
namespace {

namespace fs = std::filesystem;

// Not owned; the destructor of the registered object resets it.
Resources* currentResources = nullptr;

bool IsFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// An empty file gives an empty string; nullopt means that opening or reading failed.
std::optional<std::string> ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return bytes;
}

fs::path WithSuffix(const fs::path& base, std::string_view suffix) {
    fs::path path = base;
    // Appends to the name and replaces no extension: "hero.v2" with ".png" becomes "hero.v2.png".
    path += suffix;
    return path;
}

std::uint32_t ReadLe32(const std::uint8_t* p) {
    // Each byte is widened before the shift, because shifting a high byte by 24 as int could
    // overflow. The bytes 44 AC 00 00 give 44100 on a host of either byte order.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::uint16_t ReadLe16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

bool ReadExactly(std::ifstream& in, std::uint8_t* buffer, std::size_t size) {
    in.read(reinterpret_cast<char*>(buffer), static_cast<std::streamsize>(size));
    return in.gcount() == static_cast<std::streamsize>(size);
}

}  // namespace

Resources::Resources(fs::path root) : root_(std::move(root)) {}

Resources::~Resources() {
    if (currentResources == this) currentResources = nullptr;
}

Resources& Resources::Current() {
    if (currentResources) return *currentResources;
    // Relative, so it depends on the working directory of the process.
    static Resources fallback("assets");
    return fallback;
}

void Resources::SetCurrent(Resources* resources) { currentResources = resources; }

// Looks at the text alone. An absolute path would replace root_ when joined to it, and ".." is
// refused anywhere, so "a..b" fails too.
bool Resources::IsSafeName(std::string_view path) {
    return !path.empty() && path.front() != '/' && path.find("..") == std::string_view::npos &&
           path.find('\\') == std::string_view::npos && path.find('\0') == std::string_view::npos;
}

bool Resources::CheckName(std::string_view kind, std::string_view name) const {
    if (IsSafeName(name)) return true;
    std::string shown(name);
    std::replace(shown.begin(), shown.end(), '\0', '?');
    Log::Warning("Resources: refused ", kind, " name \"", shown, "\"");
    return false;
}

std::optional<std::string> Resources::LoadText(std::string_view path) const {
    if (!CheckName("text", path)) return std::nullopt;
    const fs::path base = root_ / fs::path(path);
    // The name as given comes first: "menu" tries menu, menu.json and menu.txt. The first one that
    // exists decides, even if reading it fails.
    for (const std::string_view suffix : {"", ".json", ".txt"}) {
        const fs::path candidate = WithSuffix(base, suffix);
        if (IsFile(candidate)) return ReadFile(candidate);
    }
    return std::nullopt;
}

SpritePtr Resources::LoadSprite(std::string_view name) {
    if (!CheckName("sprite", name)) return nullptr;
    // A registered sprite hides a file of the same name.
    if (const auto it = registered_.find(name); it != registered_.end()) return it->second;
    if (const auto it = cache_.find(name); it != cache_.end()) return it->second;

    SpritePtr sprite;
    const fs::path file = WithSuffix(root_ / "sprites" / fs::path(name), ".png");
    if (!IsFile(file)) {
        Log::Warning("Resources: no sprite ", file.string());
    } else if (!decoder_) {
        Log::Warning("Resources: no image decoder for ", file.string());
    } else {
        try {
            sprite = decoder_(file);
        } catch (const std::exception& e) {
            Log::Warning("Resources: cannot decode ", file.string(), ": ", e.what());
        }
    }
    // Failures are cached as null too, so a missing or broken image is reported once and not tried
    // again on each call.
    cache_.emplace(std::string(name), sprite);
    return sprite;
}

void Resources::SetImageDecoder(ImageDecoder decoder) {
    decoder_ = std::move(decoder);
    // Drops results of the old decoder, including the nulls stored while none was set. Registered
    // sprites are kept in their own map and stay.
    cache_.clear();
}

void Resources::RegisterSprite(std::string_view name, SpritePtr sprite) {
    registered_.insert_or_assign(std::string(name), std::move(sprite));
}

std::optional<AudioClip> Resources::LoadAudioClip(std::string_view name) const {
    if (!CheckName("audio", name)) return std::nullopt;
    const fs::path base = root_ / "audio" / fs::path(name);
    const fs::path wav = WithSuffix(base, ".wav");
    if (IsFile(wav)) return AudioClip{std::string(name), wav.string(), WavLength(wav)};
    const fs::path ogg = WithSuffix(base, ".ogg");
    // The length is not worked out for this format; 0 stands for unknown.
    if (IsFile(ogg)) return AudioClip{std::string(name), ogg.string(), 0};
    return std::nullopt;
}

// Walks the RIFF chunks and divides the size of the data chunk by the byte rate: 176400 bytes at
// 88200 per second are 2 seconds. Returns 0 when the file is unreadable or malformed, or when the
// rate is unknown.
double Resources::WavLength(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::error_code ec;
    const std::uintmax_t fileSize = fs::file_size(file, ec);
    std::array<std::uint8_t, 16> header{};
    if (!in || ec || !ReadExactly(in, header.data(), 12)) return 0;
    if (std::string_view(reinterpret_cast<const char*>(header.data()), 4) != "RIFF" ||
        std::string_view(reinterpret_cast<const char*>(header.data()) + 8, 4) != "WAVE")
        return 0;

    std::uint32_t byteRate = 0;
    std::uintmax_t position = 12;
    // position follows the stream's offset, and a chunk header needs 8 more bytes.
    while (position + 8 <= fileSize) {
        if (!ReadExactly(in, header.data(), 8)) return 0;
        const std::string_view id(reinterpret_cast<const char*>(header.data()), 4);
        const std::uint32_t size = ReadLe32(header.data() + 4);
        position += 8;
        if (id == "fmt ") {
            if (size < 16 || !ReadExactly(in, header.data(), 16)) return 0;
            const std::uint32_t sampleRate = ReadLe32(header.data() + 4);
            const std::uint16_t blockAlign = ReadLe16(header.data() + 12);
            byteRate = ReadLe32(header.data() + 8);
            // Falls back on the other fields when the rate is zero: 44100 frames of 4 bytes make
            // 176400.
            if (byteRate == 0) byteRate = sampleRate * blockAlign;
            // Chunks are padded to an even length. Of these, 16 bytes are already read, so size 18
            // skips 2 more, and size 17 skips 1 plus 1 of padding.
            in.seekg(static_cast<std::streamoff>(size - 16 + (size & 1)), std::ios::cur);
        } else if (id == "data") {
            // The header may claim more data than the file holds, so the size is capped at what is
            // left.
            const std::uintmax_t available = std::min<std::uintmax_t>(size, fileSize - position);
            // Gives 0 when no fmt chunk came before the data.
            return byteRate == 0 ? 0 : static_cast<double>(available) / byteRate;
        } else {
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
        position += static_cast<std::uintmax_t>(size) + (size & 1);
    }
    return 0;
}

}  // namespace Zorvik::Engine
