#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/Audio.h"
#include "engine/Sprite.h"

namespace Zorvik::Engine {

using ImageDecoder = std::function<SpritePtr(const std::filesystem::path& file)>;

// Assets by path under one root. Names may come from server data, so a name that is absolute or
// contains "..", a backslash or a NUL is refused with a warning. Main thread only.
class Resources {
public:
    explicit Resources(std::filesystem::path root);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    // The instance the app registered, or one rooted at "assets" in the working folder.
    static Resources& Current();
    static void SetCurrent(Resources* resources);

    const std::filesystem::path& Root() const { return root_; }

    // "Languages/english" → <root>/Languages/english, else .json, else .txt.
    std::optional<std::string> LoadText(std::string_view path) const;

    // A registered sprite, else <root>/sprites/<name>.png through the backend's decoder. Results,
    // misses included, are cached by name until the decoder changes.
    SpritePtr LoadSprite(std::string_view name);
    void SetImageDecoder(ImageDecoder decoder);
    // Generated sprites; they win over files of the same name.
    void RegisterSprite(std::string_view name, SpritePtr sprite);

    // <root>/audio/<name>.wav, else .ogg. The length is read from a WAV header and 0 for Ogg.
    std::optional<AudioClip> LoadAudioClip(std::string_view name) const;

    // Whether `path` may be used as an asset name.
    static bool IsSafeName(std::string_view path);

    // Seconds of sound in a RIFF/WAVE file, 0 when it cannot be told.
    static double WavLength(const std::filesystem::path& file);

private:
    bool CheckName(std::string_view kind, std::string_view name) const;

    std::filesystem::path root_;
    ImageDecoder decoder_;
    std::map<std::string, SpritePtr, std::less<>> registered_;
    std::map<std::string, SpritePtr, std::less<>> cache_;
};

}  // namespace Zorvik::Engine
