/*
 * Turns styled text runs and inline sprites into positioned pieces inside a box, shrinking them to
 * fit if asked. LayoutText tokenizes the runs once, then lays the same tokens out at one or more
 * scales. Each attempt breaks the tokens into lines with a running pen position, measures the line
 * heights, and only then aligns the block and emits pieces. Tokens hold views into the strings of
 * the runs, and both helper classes keep references to the runs and metrics, so that data has to
 * stay alive and unchanged during the call.
 */
#include "engine/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <string_view>

namespace Zorvik::Engine {

namespace {

// Tolerance for rounding in widths measured piece by piece.
constexpr float Slack = 0.01f;
// Each step halves the range of candidate scales, so ten steps narrow it 1024 times: a range of
// 0.5 to 1 ends up under 0.0005 wide. Each step also costs one full layout.
constexpr int ShrinkSteps = 10;

struct Token {
    enum class Kind { Word, Space, Break, Sprite } kind;
    int run;
    std::string_view text;
};

// Cuts "ab  c\n" into the word "ab", one space token of two blanks, the word "c" and a break. Run
// borders also end a token, so a word styled in two runs becomes two tokens with no space token
// between them, which is how Break knows that they belong together.
std::vector<Token> Tokenize(const std::vector<TextRun>& runs) {
    std::vector<Token> tokens;
    for (int r = 0; r < static_cast<int>(runs.size()); ++r) {
        const TextRun& run = runs[static_cast<std::size_t>(r)];
        if (run.IsSprite()) {
            tokens.push_back({Token::Kind::Sprite, r, {}});
            continue;
        }
        const std::string_view text = run.text;
        std::size_t i = 0;
        while (i < text.size()) {
            const char c = text[i];
            // A carriage return is dropped, so "\r\n" gives one break and not two.
            if (c == '\n' || c == '\r') {
                if (c == '\n') tokens.push_back({Token::Kind::Break, r, {}});
                ++i;
                continue;
            }
            const bool space = c == ' ';
            std::size_t j = i;
            while (j < text.size() && text[j] != '\n' && text[j] != '\r' && (text[j] == ' ') == space) ++j;
            tokens.push_back({space ? Token::Kind::Space : Token::Kind::Word, r, text.substr(i, j - i)});
            i = j;
        }
    }
    return tokens;
}

// A stretch of one run on one line. The x is measured from the left end of the line, since
// alignment isn't known yet, and a negative spriteIndex marks text.
struct Fragment {
    int run;
    std::string text;
    int spriteIndex;
    float x;
    float width;
};

struct Line {
    std::vector<Fragment> fragments;
    float width = 0;
    float height = 0;
    int styleRun = 0;  // gives the height of an empty line
};

// Greedy line breaking: x_ is the pen position in current_, and finished lines collect in lines_.
// Break moves lines_ out, so one instance serves one call.
class LineBreaker {
public:
    LineBreaker(const std::vector<TextRun>& runs, const ITextMetrics& metrics, float scale, float maxWidth)
        : runs_(runs), metrics_(metrics), scale_(scale), maxWidth_(maxWidth) {}

    std::vector<Line> Break(const std::vector<Token>& tokens) {
        std::vector<Token> spaces;
        bool endsWithBreak = false;
        for (std::size_t i = 0; i < tokens.size();) {
            const Token& token = tokens[i];
            // Recorded for break and space tokens too, so that a line without fragments still has
            // a run to take its height from.
            current_.styleRun = token.run;
            endsWithBreak = token.kind == Token::Kind::Break;
            if (token.kind == Token::Kind::Break) {
                spaces.clear();
                EndLine();
                ++i;
            } else if (token.kind == Token::Kind::Space) {
                // Spaces are held back until a word follows. Those at the end of a line are thus
                // never placed and don't widen it, which would shift centred or right-aligned
                // text.
                spaces.push_back(token);
                ++i;
            } else {
                std::size_t end = i;
                // Neighbouring words and sprites form one unit, so a change of style or an inline
                // sprite in the middle of a word gives no chance to wrap.
                while (end < tokens.size() &&
                       (tokens[end].kind == Token::Kind::Word || tokens[end].kind == Token::Kind::Sprite))
                    ++end;
                PlaceWord(spaces, std::span(tokens).subspan(i, end - i));
                spaces.clear();
                i = end;
            }
        }
        // Text ending in a break gets a last empty line: "a\n" makes two lines, while empty text
        // makes none.
        if (!current_.fragments.empty() || endsWithBreak) EndLine();
        return std::move(lines_);
    }

private:
    float Size(int run) const { return runs_[static_cast<std::size_t>(run)].style.size * scale_; }
    bool Bold(int run) const { return runs_[static_cast<std::size_t>(run)].style.bold; }
    float Width(const Token& token) const {
        if (token.kind == Token::Kind::Sprite) return Size(token.run);
        return metrics_.Width(token.text, Size(token.run), Bold(token.run));
    }
    float Width(int run, std::string_view text) const { return metrics_.Width(text, Size(run), Bold(run)); }
    // With wrapping off maxWidth_ is infinite, so this is false for finite widths and the width
    // rules below never start a new line.
    bool Overflows(float width) const { return x_ + width > maxWidth_ + Slack; }

    void PlaceWord(const std::vector<Token>& spaces, std::span<const Token> word) {
        float spaceWidth = 0;
        for (const Token& space : spaces) spaceWidth += Width(space);
        float wordWidth = 0;
        for (const Token& part : word) wordWidth += Width(part);
        // With a limit of 100, the pen at 70, a space of 5 and a word of 30, the sum is 105: the
        // line ends and the space is dropped with it. On an empty line the word stays, as ending
        // that line would only add a blank one.
        if (!current_.fragments.empty() && Overflows(spaceWidth + wordWidth)) {
            EndLine();
        } else {
            for (const Token& space : spaces) Place(space.run, space.text, -1, Width(space));
        }
        // Tested again from the new pen position: if the word still doesn't fit here, moving it as
        // a whole no longer helps.
        const bool breakInside = Overflows(wordWidth);
        for (const Token& part : word) {
            if (part.kind == Token::Kind::Sprite)
                PlaceSprite(part, breakInside);
            else if (breakInside)
                PlaceBrokenText(part.run, part.text);
            else
                Place(part.run, part.text, -1, Width(part));
        }
    }

    void PlaceSprite(const Token& token, bool mayBreak) {
        const float width = Width(token);
        if (mayBreak && !current_.fragments.empty() && Overflows(width)) EndLine();
        Place(token.run, {}, runs_[static_cast<std::size_t>(token.run)].spriteIndex, width);
    }

    // A word wider than the line: as many clusters per line as fit, at least one.
    void PlaceBrokenText(int run, std::string_view text) {
        std::size_t start = 0;
        while (start < text.size()) {
            std::size_t end = NextClusterEnd(text, start);
            float width = Width(run, text.substr(start, end - start));
            while (end < text.size()) {
                const std::size_t next = NextClusterEnd(text, end);
                // Measures the whole chunk from its start instead of adding up cluster widths, so
                // the stored width is the one the metrics give for exactly this text.
                const float wider = Width(run, text.substr(start, next - start));
                if (Overflows(wider)) break;
                end = next;
                width = wider;
            }
            // Not even one cluster fits behind what is already on the line, so the same start is
            // tried again on a fresh one. An empty line takes the cluster regardless, or this loop
            // would never end.
            if (Overflows(width) && !current_.fragments.empty()) {
                EndLine();
                continue;
            }
            Place(run, text.substr(start, end - start), -1, width);
            start = end;
            // The last chunk leaves its line open, so the next part of the word or the next word
            // can continue there.
            if (start < text.size()) EndLine();
        }
    }

    void Place(int run, std::string_view text, int spriteIndex, float width) {
        auto& fragments = current_.fragments;
        // Text of the same run grows the previous fragment, spaces included, so a run gives one
        // piece per uninterrupted stretch of a line. Sprites always get their own fragment.
        if (spriteIndex < 0 && !fragments.empty() && fragments.back().run == run &&
            fragments.back().spriteIndex < 0) {
            fragments.back().text += text;
            fragments.back().width += width;
        } else {
            fragments.push_back({run, std::string(text), spriteIndex, x_, width});
        }
        x_ += width;
    }

    void EndLine() {
        current_.width = x_;
        lines_.push_back(std::move(current_));
        const int styleRun = lines_.back().styleRun;
        current_ = Line{};
        // Carried over for the empty line after a final break, which no later token would give a
        // style.
        current_.styleRun = styleRun;
        x_ = 0;
    }

    const std::vector<TextRun>& runs_;
    const ITextMetrics& metrics_;
    float scale_;
    float maxWidth_;
    std::vector<Line> lines_;
    Line current_;
    float x_ = 0;
};

// Turns broken lines into final positions. MeasureHeights has to run before Place, which reads the
// height of each line.
class Arranger {
public:
    Arranger(const std::vector<TextRun>& runs, const ITextMetrics& metrics, float scale)
        : runs_(runs), metrics_(metrics), scale_(scale) {}

    float LineHeight(int run, bool sprite) const {
        const RunStyle& style = runs_[static_cast<std::size_t>(run)].style;
        return metrics_.LineHeight(style.size * scale_, style.bold && !sprite);
    }

    void MeasureHeights(std::vector<Line>& lines) const {
        for (Line& line : lines) {
            line.height = line.fragments.empty() ? LineHeight(line.styleRun, false) : 0;
            for (const Fragment& f : line.fragments)
                line.height = std::max(line.height, LineHeight(f.run, f.spriteIndex >= 0));
        }
    }

    TextLayoutResult Place(const std::vector<Line>& lines, const TextLayoutOptions& options) const {
        TextLayoutResult result;
        result.scale = scale_;
        result.lineCount = static_cast<int>(lines.size());
        std::vector<float> tops;
        float y = 0;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            tops.push_back(y);
            result.extent.x = std::max(result.extent.x, lines[i].width);
            // Line spacing moves the next top but adds nothing below the last line: two lines of
            // 20 with spacing 1.5 have tops 0 and 30 and an extent of 50, not 60.
            result.extent.y = y + lines[i].height;
            y += lines[i].height * options.lineSpacing;
        }
        const Vec2 align = AlignmentFraction(options.alignment);
        // An unbounded box (measuring only) aligns within the text's own extent.
        const Vec2 box{std::isfinite(options.box.x) ? options.box.x : result.extent.x,
                       std::isfinite(options.box.y) ? options.box.y : result.extent.y};
        const float blockTop = (box.y - result.extent.y) * align.y;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const Line& line = lines[i];
            const float left = (box.x - line.width) * align.x;
            // Fragments hang from the shared bottom of the line, so runs of different sizes line
            // up below rather than above.
            const float bottom = blockTop + tops[i] + line.height;
            for (const Fragment& f : line.fragments) AddPiece(result, f, left, bottom);
        }
        return result;
    }

private:
    void AddPiece(TextLayoutResult& result, const Fragment& f, float left, float lineBottom) const {
        const RunStyle& runStyle = runs_[static_cast<std::size_t>(f.run)].style;
        RunStyle style = runStyle;
        style.size = runStyle.size * scale_;
        const bool sprite = f.spriteIndex >= 0;
        const float slot = LineHeight(f.run, sprite);
        const float slotTop = lineBottom - slot;
        if (sprite) {
            // Centred in the height a letter of its size takes, so it sits on the line with the text.
            result.pieces.push_back({{},
                                     style,
                                     f.spriteIndex,
                                     {left + f.x, slotTop + (slot - style.size) / 2},
                                     {style.size, style.size}});
            return;
        }
        // Blank fragments need no piece; their width already moved the fragments after them.
        if (f.text.find_first_not_of(' ') == std::string::npos) return;
        result.pieces.push_back({f.text, style, -1, {left + f.x, slotTop}, {f.width, slot}});
    }

    const std::vector<TextRun>& runs_;
    const ITextMetrics& metrics_;
    float scale_;
};

// Scale changes the font sizes, not the box, and lines are broken anew each time, so a smaller
// scale can also bring more words onto a line.
TextLayoutResult LayoutAtScale(const std::vector<TextRun>& runs, const std::vector<Token>& tokens,
                               const TextLayoutOptions& options, const ITextMetrics& metrics, float scale) {
    const float maxWidth = options.wrap ? options.box.x : std::numeric_limits<float>::infinity();
    std::vector<Line> lines = LineBreaker(runs, metrics, scale, maxWidth).Break(tokens);
    const Arranger arranger(runs, metrics, scale);
    arranger.MeasureHeights(lines);
    return arranger.Place(lines, options);
}

bool Fits(const TextLayoutResult& result, Vec2 box) {
    return result.extent.x <= box.x + Slack && result.extent.y <= box.y + Slack;
}

}  // namespace

// Relies on the enum counting row by row with three columns: value 5 is column 2 and row 1, giving
// {1, 0.5}.
Vec2 AlignmentFraction(TextAlign alignment) {
    const int index = static_cast<int>(alignment);
    // NOLINTNEXTLINE(bugprone-integer-division): index / 3 is the row, a whole number by intent.
    return {static_cast<float>(index % 3) / 2, static_cast<float>(index / 3) / 2};
}

TextLayoutResult LayoutText(const std::vector<TextRun>& runs, const TextLayoutOptions& options,
                            const ITextMetrics& metrics) {
    const std::vector<Token> tokens = Tokenize(runs);
    TextLayoutResult best = LayoutAtScale(runs, tokens, options, metrics, 1);
    const float minScale = std::clamp(options.minScale, 0.01f, 1.0f);
    if (!options.shrinkToFit || Fits(best, options.box) || minScale >= 1) return best;
    TextLayoutResult smallest = LayoutAtScale(runs, tokens, options, metrics, minScale);
    // Even the smallest allowed scale is too big, so the text overflows the box at that scale.
    if (!Fits(smallest, options.box)) return smallest;
    float low = minScale;
    float high = 1;
    best = std::move(smallest);
    // Bisection: low is a scale that fitted, high one that didn't, and best is the layout made at
    // low. From 0.5 to 1 it tries 0.75, then 0.875 if that fitted or 0.625 if not. As best is
    // replaced only by a fitting attempt, the result fits.
    for (int step = 0; step < ShrinkSteps; ++step) {
        const float middle = (low + high) / 2;
        TextLayoutResult attempt = LayoutAtScale(runs, tokens, options, metrics, middle);
        if (Fits(attempt, options.box)) {
            low = middle;
            best = std::move(attempt);
        } else {
            high = middle;
        }
    }
    return best;
}

}  // namespace Zorvik::Engine
