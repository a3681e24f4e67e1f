/*
 * Splits marked-up text into runs of one style each, and walks UTF-8 text by code point and by
 * cluster. ParseRichText hands the text to a Parser, which scans for '<', turns the tags it
 * accepts into changes of size, colour and bold, and stamps the state of the moment on the text
 * that follows. A refused tag stays in the output as plain text. The UTF-8 helpers build on
 * Utf8SequenceLength, which gives at least 1 inside the text, so loops stepping by it come to an
 * end.
 */
#include "engine/RichText.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Zorvik::Engine {

namespace {

constexpr std::size_t MaxTagLength = 64;
constexpr float MinRunSize = 1;
constexpr float MaxRunSize = 1000;
constexpr int MaxSpriteIndex = 999999;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

std::optional<float> ParsePositive(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    float value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The whole text must be a number: "12px" stops before its end and is refused.
    if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (!std::isfinite(value) || value <= 0) return std::nullopt;
    return value;
}

std::optional<int> ParseIndex(std::string_view digits) {
    // Six digits at most keep the sum at 999999 or below, so value cannot overflow an int.
    if (digits.empty() || digits.size() > 6) return std::nullopt;
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return std::min(value, MaxSpriteIndex);
}

class Parser {
public:
    explicit Parser(const RunStyle& base) : base_(base) {}

    std::vector<TextRun> Run(std::string_view text) {
        std::size_t i = 0;
        while (i < text.size()) {
            const std::size_t open = text.find('<', i);
            if (open == std::string_view::npos) {
                AppendText(text.substr(i));
                break;
            }
            AppendText(text.substr(i, open - i));
            const std::size_t close = TagEnd(text, open);
            if (close != std::string_view::npos && ApplyTag(text.substr(open + 1, close - open - 1))) {
                i = close + 1;
                continue;
            }
            // The '<' goes out as text and scanning resumes just after it, so "1 < 2" ends up as
            // one run with its wording intact.
            AppendText("<");
            i = open + 1;
        }
        // runs_ is a member, so the move has to be explicit to avoid a copy; it leaves the parser
        // spent after one Run.
        return std::move(runs_);
    }

private:
    static std::size_t TagEnd(std::string_view text, std::size_t open) {
        // Leaves room for MaxTagLength characters between the brackets, with '>' at open + 65 at
        // the latest.
        const std::size_t limit = std::min(text.size(), open + 2 + MaxTagLength);
        for (std::size_t j = open + 1; j < limit; ++j) {
            if (text[j] == '>') return j;
            if (text[j] == '<') return std::string_view::npos;
        }
        return std::string_view::npos;
    }

    RunStyle Current() const {
        RunStyle style = base_;
        if (!sizes_.empty()) style.size = sizes_.back();
        if (boldDepth_ > 0) style.bold = true;
        if (!colors_.empty()) style.color = colors_.back();
        return style;
    }

    void AppendText(std::string_view text) {
        if (text.empty()) return;
        const RunStyle style = Current();
        // Text of equal style joins the run before it, which mends text split by refused or empty
        // tags; a sprite run in between keeps the two sides apart.
        if (!runs_.empty() && !runs_.back().IsSprite() && runs_.back().style == style) {
            runs_.back().text += text;
            return;
        }
        runs_.push_back({std::string(text), style, -1});
    }

    // Returns false for a tag that is unknown, malformed or closes something not open, and Run
    // then prints it. Closing tags pop only their own kind, so tags of different kinds may
    // overlap.
    bool ApplyTag(std::string_view tag) {
        const std::string lower = Lower(tag);
        if (lower == "b") {
            ++boldDepth_;
            return true;
        }
        if (lower == "/b") {
            if (boldDepth_ == 0) return false;
            --boldDepth_;
            return true;
        }
        if (lower == "/color") return Pop(colors_);
        if (lower == "/size") return Pop(sizes_);
        const std::size_t equals = lower.find('=');
        if (equals == std::string::npos) return false;
        const std::string_view name = std::string_view(lower).substr(0, equals);
        const std::string_view value = Unquote(std::string_view(lower).substr(equals + 1));
        if (name == "color") return PushColor(value);
        if (name == "size") return PushSize(value);
        if (name == "sprite") return AddSprite(value);
        return false;
    }

    template <class T>
    static bool Pop(std::vector<T>& stack) {
        if (stack.empty()) return false;
        stack.pop_back();
        return true;
    }

    bool PushColor(std::string_view value) {
        const std::optional<Color> color = Color::Parse(value);
        if (!color) return false;
        colors_.push_back(*color);
        return true;
    }

    bool PushSize(std::string_view value) {
        const bool percent = !value.empty() && value.back() == '%';
        const std::optional<float> number =
            ParsePositive(percent ? value.substr(0, value.size() - 1) : value);
        if (!number) return false;
        // A percentage applies to the size in force here, so nested tags multiply: from a base of
        // 20, 150% gives 30 and 50% inside it gives 15.
        const float size = percent ? Current().size * *number / 100 : *number;
        sizes_.push_back(std::clamp(size, MinRunSize, MaxRunSize));
        return true;
    }

    bool AddSprite(std::string_view value) {
        const std::optional<int> index = ParseIndex(value);
        if (!index) return false;
        runs_.push_back({std::string(), Current(), *index});
        return true;
    }

    RunStyle base_;
    std::vector<TextRun> runs_;
    std::vector<float> sizes_;
    std::vector<Color> colors_;
    int boldDepth_ = 0;
};

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Virama lies within 0x093A to 0x094F, so it counts as combining too; NextClusterEnd needs that to
// step onto it before testing the letter after it.
bool IsCombining(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x0900 && c <= 0x0903) || (c >= 0x093A && c <= 0x094F) ||
           (c >= 0x0951 && c <= 0x0957) || c == 0x0962 || c == 0x0963 || c == 0x200C || c == 0x200D ||
           (c >= 0xFE00 && c <= 0xFE0F);
}

constexpr char32_t Virama = 0x094D;

}  // namespace

std::vector<TextRun> ParseRichText(std::string_view text, const RunStyle& base) {
    return Parser(base).Run(text);
}

std::string RunsPlainText(const std::vector<TextRun>& runs) {
    std::string plain;
    for (const TextRun& run : runs) plain += run.text;
    return plain;
}

// Gives 0 only at or past the end. A stray continuation byte, an impossible lead, a cut-off
// sequence or a wrong follower gives 1, so a bad byte is stepped over by itself.
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return 0;
    const auto lead = static_cast<unsigned char>(text[pos]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    else if (lead >= 0xE0)
        length = lead <= 0xEF ? 3 : 1;
    else if (lead >= 0xC2)
        length = 2;
    if (pos + length > text.size()) return 1;
    for (std::size_t k = 1; k < length; ++k)
        if (!IsContinuation(static_cast<unsigned char>(text[pos + k]))) return 1;
    return length;
}

char32_t Utf8Decode(std::string_view text, std::size_t pos) {
    const std::size_t length = Utf8SequenceLength(text, pos);
    if (length == 0) return 0xFFFD;
    const auto lead = static_cast<unsigned char>(text[pos]);
    if (length == 1) return lead < 0x80 ? lead : 0xFFFD;
    const unsigned char leadMask = length == 2 ? 0x1F : length == 3 ? 0x0F : 0x07;
    // The mask strips the length bits from the lead and each follower adds six bits: E0 A4 95
    // gives 0, then 0x24, then 0x24 << 6 | 0x15 = 0x0915.
    char32_t c = lead & leadMask;
    for (std::size_t k = 1; k < length; ++k)
        c = (c << 6) | (static_cast<unsigned char>(text[pos + k]) & 0x3F);
    return c;
}

std::size_t Utf8CodePointCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += Utf8SequenceLength(text, i)) ++count;
    return count;
}

// A code point takes along the combining ones after it and, after a Virama, also the next one from
// 0x0900 to 0x097F. The sequence 0x0915 0x094D 0x0937 is thus one cluster of nine bytes. pos
// should lie on the start of a sequence.
std::size_t NextClusterEnd(std::string_view text, std::size_t pos) {
    if (pos >= text.size()) return text.size();
    char32_t previous = Utf8Decode(text, pos);
    std::size_t end = pos + Utf8SequenceLength(text, pos);
    while (end < text.size()) {
        const char32_t next = Utf8Decode(text, end);
        const bool conjunct = previous == Virama && next >= 0x0900 && next <= 0x097F;
        if (!IsCombining(next) && !conjunct) break;
        previous = next;
        end += Utf8SequenceLength(text, end);
    }
    return end;
}

}  // namespace Zorvik::Engine
