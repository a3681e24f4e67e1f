#pragma once

#include <SDL_ttf.h>

#include <array>
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "backends/LruCache.h"

namespace Zorvik::Backends {

enum class Script { Latin, Devanagari };

struct ScriptRun {
    std::string_view text;
    Script script;
};

// Splits one line into runs a single font can shape: Devanagari (with its extension and Vedic
// blocks) and everything else. Spaces and joiners stay with the run before them so that a word
// keeps one shaping context.
std::vector<ScriptRun> SplitScriptRuns(std::string_view utf8);

struct FontCloser {
    void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
};
using FontHandle = std::unique_ptr<TTF_Font, FontCloser>;

// A line laid out at an integer pixel size: script runs side by side on one baseline, positions in
// pixels from the line's top-left.
struct PlacedRun {
    std::string_view text;
    Script script;
    int x = 0;
    int y = 0;
};
struct LineLayout {
    std::vector<PlacedRun> runs;
    int width = 0;
};

// The font files for each script and weight, each opened once and set to the pixel size and outline
// asked for: every opened size would keep its own copy of the font's tables.
class FontLibrary {
public:
    // Looks for Noto Sans and Noto Sans Devanagari in fontDir, then in the system font folders,
    // then for any TrueType font. Without one, text measures by an estimate and draws nothing.
    explicit FontLibrary(const std::filesystem::path& fontDir);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool HasFonts() const { return !faces_[0].path.empty(); }
    // Null without fonts. The pointer stays valid, and at this size and outline, until the next call.
    TTF_Font* Get(Script script, bool bold, int size, int outline);
    std::size_t OpenFonts() const;

    LineLayout Layout(std::string_view utf8, bool bold, int size);
    // How far below the line's top a run in script starts, so that all runs share the baseline.
    int RunTop(Script script, bool bold, int size);
    // Height of a line holding either script, so that lines in both scripts share a baseline.
    int Ascent(bool bold, int size);
    int Height(bool bold, int size);

    // Screen units at any size: fonts open at the rounded size and the result is scaled.
    float Width(std::string_view utf8, float size, bool bold);
    float LineHeight(float size, bool bold);

    static int PixelSize(float size);

private:
    struct Face {
        std::filesystem::path path;
        bool syntheticBold = false;
    };
    struct Opened {
        FontHandle font;
        int size = 0;
        int outline = 0;
    };
    struct MetricsKey {
        int face;
        int size;
        bool operator==(const MetricsKey&) const = default;
    };
    struct MetricsKeyHash {
        std::size_t operator()(const MetricsKey& k) const;
    };
    // Kept apart from the font so that laying out an already drawn text sets no size.
    struct Metrics {
        bool open = false;
        int ascent = 0;
        int descent = 0;
    };
    struct WidthKey {
        std::string text;
        float size;
        bool bold;
        bool operator==(const WidthKey&) const = default;
    };
    struct WidthKeyHash {
        std::size_t operator()(const WidthKey& k) const;
    };

    static int FaceIndex(Script script, bool bold) { return (script == Script::Devanagari ? 2 : 0) + bold; }
    int RunWidth(std::string_view text, Script script, bool bold, int size);
    const Metrics& MetricsOf(Script script, bool bold, int size);

    std::array<Face, 4> faces_;
    bool ttfReady_ = false;
    std::array<Opened, 4> fonts_;
    LruCache<MetricsKey, Metrics, MetricsKeyHash> metrics_{256, 256};
    LruCache<WidthKey, float, WidthKeyHash> widths_{8192, 8192};
    std::string scratch_;
};

}  // namespace Zorvik::Backends
