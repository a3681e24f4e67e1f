#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Types.h"

namespace Zorvik::Engine {

struct RunStyle {
    float size = 32;
    bool bold = false;
    std::optional<Color> color;  // unset: the label's own colour

    bool operator==(const RunStyle&) const = default;
};

// A stretch of text in one style, or one inline sprite (spriteIndex >= 0, text empty).
struct TextRun {
    std::string text;
    RunStyle style;
    int spriteIndex = -1;

    bool IsSprite() const { return spriteIndex >= 0; }
    bool operator==(const TextRun&) const = default;
};

// Splits markup into styled runs. Known tags: <color=#rrggbb>, <color=#rrggbbaa>, <color=name>, </color>,
// <b>, </b>, <size=N>, <size=N%>, </size>, <sprite=N>. Anything else that looks like a tag, including
// an unmatched closing tag, stays literal text. Total: any byte string gives some runs.
std::vector<TextRun> ParseRichText(std::string_view text, const RunStyle& base);

// The runs' text joined, sprites left out.
std::string RunsPlainText(const std::vector<TextRun>& runs);

// Byte length of the UTF-8 sequence starting at text[pos] (1 for a stray or truncated byte).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t pos);
// Code point at text[pos], or U+FFFD for an invalid sequence.
char32_t Utf8Decode(std::string_view text, std::size_t pos);
std::size_t Utf8CodePointCount(std::string_view text);
// End of the shortest piece starting at pos that must not be split across lines: a code point with the
// combining marks and joiners that follow it, and a conjunct after a virama.
std::size_t NextClusterEnd(std::string_view text, std::size_t pos);

}  // namespace Zorvik::Engine
