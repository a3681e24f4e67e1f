/*
 * Finds the font faces for Latin and Devanagari text and measures text with them through SDL_ttf.
 * The constructor settles the paths of four slots, regular and bold for Latin, then for
 * Devanagari; Get opens a slot on first use and afterwards retunes the same handle to the size and
 * outline asked for. SplitScriptRuns cuts a text into runs of one script, and Layout sets those
 * runs side by side on a shared baseline. Metrics and widths are cached. Without a font, widths
 * and line heights are estimated from the size alone.
 */
#include "backends/FontLibrary.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <system_error>

#include "backends/BackendLog.h"

namespace Zorvik::Backends {

namespace {

namespace fs = std::filesystem;

const fs::path SystemNoto = "/usr/share/fonts/truetype/noto";
const fs::path SystemDejaVu = "/usr/share/fonts/truetype/dejavu";
const fs::path SystemFonts = "/usr/share/fonts";

// Decodes one code point starting at text[i] and advances i; a stray byte stands for itself.
char32_t NextCodePoint(std::string_view text, std::size_t& i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xe  ? 3
                       : (lead >> 3) == 0x1e ? 4
                                             : 1;
    // A multi-byte lead cut short by the end of the text counts as a stray byte, so the reads
    // below stay inside it: for 0xE0 0xA4 the length is 3 but two bytes are left, and 0xE0 alone
    // is returned.
    if (length == 1 || i + length > text.size()) {
        ++i;
        return lead;
    }
    // The mask strips the length bits from the lead, then six bits follow from each further byte:
    // 0xE0 0xA4 0x95 gives 0, then 0x24, then 0x915.
    char32_t cp = lead & (0x7f >> length);
    for (int k = 1; k < length; ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3f);
    i += length;
    return cp;
}

bool IsDevanagari(char32_t cp) {
    // The Unicode blocks Devanagari, Devanagari Extended, Vedic Extensions and Devanagari
    // Extended-A.
    return (cp >= 0x0900 && cp <= 0x097f) || (cp >= 0xa8e0 && cp <= 0xa8ff) ||
           (cp >= 0x1cd0 && cp <= 0x1cff) || (cp >= 0x11b00 && cp <= 0x11b5f);
}

// Characters that belong to whichever script surrounds them.
bool IsNeutral(char32_t cp) {
    // Spaces, the zero-width joiners and the dotted circle; a joiner must stay in the run of its
    // neighbours because it changes how they are shaped.
    return cp == ' ' || cp == 0xa0 || (cp >= 0x200b && cp <= 0x200d) || cp == 0x25cc;
}

bool Exists(const fs::path& path) {
    std::error_code error;
    // The error_code overload turns a filesystem error into false where the other one would throw.
    return !path.empty() && fs::is_regular_file(path, error);
}

fs::path FirstExisting(std::initializer_list<fs::path> candidates) {
    for (const fs::path& path : candidates)
        if (Exists(path)) return path;
    return {};
}

// Some TrueType font under dir, preferring a regular sans face; sorted so the choice is stable.
fs::path AnyTrueType(const fs::path& dir) {
    std::error_code error;
    std::vector<fs::path> found;
    // Stepping with increment(error) makes a failed step end the walk instead of throwing; fonts
    // found before it are still considered.
    for (fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
        const fs::path& path = it->path();
        if (path.extension() == ".ttf" || path.extension() == ".TTF") found.push_back(path);
    }
    std::sort(found.begin(), found.end());
    const auto regular = std::find_if(found.begin(), found.end(), [](const fs::path& p) {
        return p.filename().string().find("Sans-Regular") != std::string::npos ||
               p.filename() == "DejaVuSans.ttf";
    });
    if (regular != found.end()) return *regular;
    return found.empty() ? fs::path{} : found.front();
}

void HashCombine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

// Marks the places where the script changes, then cuts the text between them, so the runs cover it
// without gaps. The runs are views into utf8 and must not outlive it.
std::vector<ScriptRun> SplitScriptRuns(std::string_view utf8) {
    struct Mark {
        std::size_t begin;
        Script script;
    };
    std::vector<Mark> marks;
    std::optional<Script> current;
    std::size_t leadingNeutralEnd = 0;
    for (std::size_t i = 0; i < utf8.size();) {
        const std::size_t begin = i;
        const char32_t cp = NextCodePoint(utf8, i);
        if (IsNeutral(cp)) {
            if (!current) leadingNeutralEnd = i;
            continue;
        }
        const Script script = IsDevanagari(cp) ? Script::Devanagari : Script::Latin;
        if (current == script) continue;
        // The first mark starts at 0, so leading neutrals join the first run: two spaces before a
        // Devanagari letter give one Devanagari run from byte 0, not from byte 2.
        marks.push_back({current ? begin : 0, script});
        current = script;
    }
    if (!current) {
        // Text made up of neutrals alone still becomes a run, so that spaces keep their width;
        // empty text gives no run.
        if (leadingNeutralEnd > 0) return {{utf8, Script::Latin}};
        return {};
    }
    std::vector<ScriptRun> runs;
    for (std::size_t k = 0; k < marks.size(); ++k) {
        const std::size_t end = k + 1 < marks.size() ? marks[k + 1].begin : utf8.size();
        runs.push_back({utf8.substr(marks[k].begin, end - marks[k].begin), marks[k].script});
    }
    return runs;
}

std::size_t FontLibrary::MetricsKeyHash::operator()(const MetricsKey& k) const {
    std::size_t seed = std::hash<int>{}(k.face);
    HashCombine(seed, std::hash<int>{}(k.size));
    return seed;
}

std::size_t FontLibrary::WidthKeyHash::operator()(const WidthKey& k) const {
    std::size_t seed = std::hash<std::string>{}(k.text);
    HashCombine(seed, std::hash<float>{}(k.size));
    HashCombine(seed, std::hash<bool>{}(k.bold));
    return seed;
}

FontLibrary::FontLibrary(const fs::path& fontDir) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) {
        LogWarning(std::string("text disabled, SDL_ttf failed: ") + TTF_GetError());
        return;
    }
    // The given directory wins over the system's fonts, and the order of the list is the order of
    // preference.
    const fs::path latin =
        FirstExisting({fontDir / "NotoSans-Regular.ttf", SystemNoto / "NotoSans-Regular.ttf",
                       SystemDejaVu / "DejaVuSans.ttf"});
    faces_[0].path = latin;
    if (faces_[0].path.empty()) faces_[0].path = AnyTrueType(fontDir);
    if (faces_[0].path.empty()) faces_[0].path = AnyTrueType(SystemFonts);
    if (faces_[0].path.empty()) {
        LogWarning("no TrueType font found; text will not be drawn");
        return;
    }
    if (latin.empty()) LogWarning("Noto Sans not found, using " + faces_[0].path.string());

    const fs::path latinBold = FirstExisting({fontDir / "NotoSans-Bold.ttf", SystemNoto / "NotoSans-Bold.ttf",
                                              SystemDejaVu / "DejaVuSans-Bold.ttf"});
    // Without a bold file the regular one is used again, marked so that Get has SDL_ttf thicken
    // it.
    faces_[1] = latinBold.empty() ? Face{faces_[0].path, true} : Face{latinBold, false};

    const fs::path deva = FirstExisting(
        {fontDir / "NotoSansDevanagari-Regular.ttf", SystemNoto / "NotoSansDevanagari-Regular.ttf"});
    if (deva.empty()) LogWarning("Noto Sans Devanagari not found; Hindi text will show missing glyphs");
    // A missing Devanagari face falls back to the Latin one, which keeps the slot usable for
    // measuring and drawing.
    faces_[2] = deva.empty() ? faces_[0] : Face{deva, false};
    const fs::path devaBold =
        FirstExisting({fontDir / "NotoSansDevanagari-Bold.ttf", SystemNoto / "NotoSansDevanagari-Bold.ttf"});
    // Prefers a real bold file, then a thickened Devanagari regular; with neither, the Latin bold
    // slot is copied.
    faces_[3] = !devaBold.empty() ? Face{devaBold, false} : deva.empty() ? faces_[1] : Face{deva, true};
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit, and members would be destroyed only after this body
    // has run.
    for (Opened& opened : fonts_) opened.font.reset();
    if (ttfReady_) TTF_Quit();
}

// SDL_ttf is asked for whole pixels here, at least 1. Callers scale the result by size / pixels to
// win the fraction back.
int FontLibrary::PixelSize(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

// One handle per slot serves the sizes and outlines in turn, so the returned font keeps these
// settings only until the next call for the same slot. The library keeps ownership; null means
// there is no font at this size.
TTF_Font* FontLibrary::Get(Script script, bool bold, int size, int outline) {
    if (!HasFonts()) return nullptr;
    const int index = FaceIndex(script, bold);
    Opened& opened = fonts_[static_cast<std::size_t>(index)];
    if (!opened.font) {
        const Face& face = faces_[static_cast<std::size_t>(index)];
        opened.font.reset(TTF_OpenFont(face.path.c_str(), size));
        if (!opened.font) {
            LogWarning("cannot open font " + face.path.string() + ": " + TTF_GetError());
            return nullptr;
        }
        opened.size = size;
        if (face.syntheticBold) TTF_SetFontStyle(opened.font.get(), TTF_STYLE_BOLD);
        TTF_SetFontDirection(opened.font.get(), TTF_DIRECTION_LTR);
        // Slots may share a file but have handles of their own, so the script tag used for shaping
        // can differ between them.
        TTF_SetFontScriptName(opened.font.get(), script == Script::Devanagari ? "Deva" : "Latn");
    }
    // The size is noted only if SDL_ttf accepted it; otherwise the return below yields null rather
    // than a font of the wrong size.
    if (opened.size != size && TTF_SetFontSize(opened.font.get(), size) == 0) opened.size = size;
    if (opened.outline != outline) {
        TTF_SetFontOutline(opened.font.get(), outline);
        opened.outline = outline;
    }
    return opened.size == size ? opened.font.get() : nullptr;
}

std::size_t FontLibrary::OpenFonts() const {
    return static_cast<std::size_t>(std::count_if(
        fonts_.begin(), fonts_.end(), [](const Opened& opened) { return opened.font != nullptr; }));
}

const FontLibrary::Metrics& FontLibrary::MetricsOf(Script script, bool bold, int size) {
    const MetricsKey key{FaceIndex(script, bold), size};
    if (const Metrics* cached = metrics_.Find(key)) return *cached;
    Metrics metrics;
    if (TTF_Font* font = Get(script, bold, size, 0))
        metrics = {true, TTF_FontAscent(font), -TTF_FontDescent(font)};
    return metrics_.Insert(key, metrics, 1);
}

// Takes the larger ascent of both scripts, whatever the text contains, so the baseline stays put
// when scripts are mixed.
int FontLibrary::Ascent(bool bold, int size) {
    int ascent = 0;
    for (const Script script : {Script::Latin, Script::Devanagari})
        ascent = std::max(ascent, MetricsOf(script, bold, size).ascent);
    return ascent;
}

int FontLibrary::Height(bool bold, int size) {
    int ascent = 0;
    int descent = 0;
    for (const Script script : {Script::Latin, Script::Devanagari}) {
        const Metrics& metrics = MetricsOf(script, bold, size);
        ascent = std::max(ascent, metrics.ascent);
        descent = std::max(descent, metrics.descent);
    }
    // The two maxima may come from different scripts: ascents 20 and 18 with descents 5 and 9 give
    // 20 + 9 = 29.
    return ascent + descent;
}

int FontLibrary::RunTop(Script script, bool bold, int size) {
    const Metrics& metrics = MetricsOf(script, bold, size);
    // Lowers a run with a smaller ascent onto the common baseline: with a line ascent of 20 and a
    // run ascent of 18 it starts 2 pixels down.
    return metrics.open ? Ascent(bold, size) - metrics.ascent : 0;
}

int FontLibrary::RunWidth(std::string_view text, Script script, bool bold, int size) {
    TTF_Font* font = Get(script, bold, size, 0);
    if (!font) return 0;
    // A run is a slice of a longer text with no terminating zero, which SDL_ttf needs, so it is
    // copied into a reused buffer.
    scratch_.assign(text);
    int width = 0;
    int height = 0;
    if (TTF_SizeUTF8(font, scratch_.c_str(), &width, &height) != 0) return 0;
    return width;
}

LineLayout FontLibrary::Layout(std::string_view utf8, bool bold, int size) {
    LineLayout line;
    if (!HasFonts()) return line;
    for (const ScriptRun& run : SplitScriptRuns(utf8)) {
        // A run starts where the widths before it end, so it must be placed before its own width
        // is added.
        line.runs.push_back({run.text, run.script, line.width, RunTop(run.script, bold, size)});
        line.width += RunWidth(run.text, run.script, bold, size);
    }
    return line;
}

float FontLibrary::Width(std::string_view utf8, float size, bool bold) {
    if (utf8.empty() || size <= 0) return 0;
    if (!HasFonts()) {
        // Counts half the size per code point, not per byte: four letters at size 20 give 4 * 20 *
        // 0.5 = 40.
        std::size_t codePoints = 0;
        for (std::size_t i = 0; i < utf8.size(); ++codePoints) NextCodePoint(utf8, i);
        return static_cast<float>(codePoints) * size * 0.5f;
    }
    WidthKey key{std::string(utf8), size, bold};
    if (const float* cached = widths_.Find(key)) return *cached;
    const int pixels = PixelSize(size);
    // Measured at the rounded size and scaled back: at size 12.4 the text is measured at 12, and
    // 60 pixels become 62. The key therefore holds the exact size.
    const float width =
        static_cast<float>(Layout(utf8, bold, pixels).width) * size / static_cast<float>(pixels);
    return widths_.Insert(std::move(key), width, 1);
}

float FontLibrary::LineHeight(float size, bool bold) {
    if (size <= 0) return 0;
    if (!HasFonts()) return size * 1.25f;
    const int pixels = PixelSize(size);
    return static_cast<float>(Height(bold, pixels)) * size / static_cast<float>(pixels);
}

}  // namespace Zorvik::Backends
