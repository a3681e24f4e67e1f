/*
 * Turns colour text into float channels, intersects rectangles, and inverts or builds 2D affine
 * transforms. Each function works only from its arguments and the object it is called on, so no
 * call order matters. Failure comes back as a value: nullopt for text that is no colour, a zero
 * size for rectangles without overlap, and an all-zero transform where no inverse exists.
 */
#include "engine/Types.h"

#include <array>
#include <cctype>
#include <string>

namespace Zorvik::Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
    return -1;
}

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array<NamedColor, 12> NamedColors{{{"black", 0x000000},
                                                  {"white", 0xffffff},
                                                  {"red", 0xff0000},
                                                  {"green", 0x00ff00},
                                                  {"blue", 0x0000ff},
                                                  {"yellow", 0xffff00},
                                                  {"orange", 0xffa500},
                                                  {"purple", 0xa020f0},
                                                  {"grey", 0x808080},
                                                  {"gray", 0x808080},
                                                  {"cyan", 0x00ffff},
                                                  {"magenta", 0xff00ff}}};

}  // namespace

// Names must match exactly, so "Red" is rejected, while hex digits may be in either case.
std::optional<Color> Color::Parse(std::string_view text) {
    for (const NamedColor& named : NamedColors)
        if (named.name == text) return Rgb(named.rgb);
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 6 && text.size() != 8) return std::nullopt;
    std::string expanded;
    if (text.size() == 3) {
        // Doubles each digit, so "f80" becomes "ff8800" and yields 1, 136/255 and 0.
        for (char c : text) expanded += std::string(2, c);
    } else {
        expanded = std::string(text);
    }
    // Alpha keeps its 1 unless eight digits are given.
    std::array<float, 4> channels{1, 1, 1, 1};
    for (std::size_t i = 0; i + 1 < expanded.size(); i += 2) {
        const int high = HexDigit(expanded[i]);
        const int low = HexDigit(expanded[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        channels[i / 2] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Rect Rect::Intersect(const Rect& o) const {
    const float left = std::max(x, o.x);
    const float top = std::max(y, o.y);
    const float right = std::min(x + width, o.x + o.width);
    const float bottom = std::min(y + height, o.y + o.height);
    // Edges that merely touch count as no overlap.
    if (right <= left || bottom <= top) return {left, top, 0, 0};
    return {left, top, right - left, bottom - top};
}

Affine2D Affine2D::Inverse() const {
    const float det = a * d - b * c;
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    // Undoes the translation through the inverted linear part: a uniform scale of 2 with tx 10
    // gives 0.5 and -5.
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Affine2D::Rotate(float degrees) {
    const float radians = degrees * 3.14159265358979f / 180.0f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    return {cs, sn, -sn, cs, 0, 0};
}

}  // namespace Zorvik::Engine
