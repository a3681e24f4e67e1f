/*
 * Checks the way from markup to styled runs and on to laid-out pieces. A table pairs input strings
 * with the exact runs the parser must return; the tests after it cover plain-text extraction, the
 * UTF-8 and cluster helpers, and random input sent through parser and layout together. The table
 * shares one base style, which the run builders repeat as their defaults, so the two must change
 * together.
 */
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

#include "RecordingRenderer.h"
#include "engine/RichText.h"
#include "engine/TextLayout.h"

using namespace Zorvik::Engine;

namespace Zorvik::Engine {
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// TextRun. Outside it, a failed comparison would not print runs in this form.
void PrintTo(const TextRun& run, std::ostream* os) {
    *os << "{\"" << run.text << "\" size " << run.style.size << (run.style.bold ? " bold" : "")
        << (run.style.color ? " coloured" : "") << " sprite " << run.spriteIndex << "}";
}
}  // namespace Zorvik::Engine

namespace {

constexpr RunStyle Base{20, false, std::nullopt};

// Sprite index -1 marks a run of text. The default size, weight and colour equal Base, so a case
// names just what its tags change.
TextRun Plain(std::string text, float size = 20, bool bold = false,
              std::optional<Color> color = std::nullopt) {
    return {std::move(text), {size, bold, color}, -1};
}

// A sprite run has empty text and takes the size around it, which decides how large it is drawn.
TextRun SpriteRun(int index, float size = 20) { return {{}, {size, false, std::nullopt}, index}; }

const Color Red = Color::Rgb(0xff0000);
const Color Blue = Color::Rgb(0x0000ff);

struct ParseCase {
    const char* name;
    std::string input;
    std::vector<TextRun> expected;
};

class ParseRichTextTest : public ::testing::TestWithParam<ParseCase> {};

// Compares whole run lists, so a run split in two fails even if the text and styles agree.
TEST_P(ParseRichTextTest, GivesStyledRuns) {
    EXPECT_EQ(ParseRichText(GetParam().input, Base), GetParam().expected) << GetParam().input;
}

// Percent sizes refer to the enclosing size: 200% of 20 is 40, 50% of that is 20, and after the
// inner close 40 applies again. A closing tag ends its own style even when tags cross, so red
// outlives "</b>". Tags that can't be understood stay as text and join the text around them in one
// run. The case names become test names, which must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Markup, ParseRichTextTest,
    ::testing::Values(
        ParseCase{"PlainText", "plain text", {Plain("plain text")}}, ParseCase{"Empty", "", {}},
        ParseCase{"Bold", "a<b>b</b>c", {Plain("a"), Plain("b", 20, true), Plain("c")}},
        ParseCase{"TagNamesIgnoreCase", "<B>x</B>", {Plain("x", 20, true)}},
        ParseCase{"HexColour", "<color=#ff0000>red</color>!", {Plain("red", 20, false, Red), Plain("!")}},
        ParseCase{"HexColourWithAlpha",
                  "<color=#0000ff80>x</color>",
                  {Plain("x", 20, false, Color::Rgb(0x0000ff, 128 / 255.0f))}},
        ParseCase{"NamedColour", "<color=red>x</color>", {Plain("x", 20, false, Red)}},
        ParseCase{"QuotedColour", "<color=\"blue\">x</color>", {Plain("x", 20, false, Blue)}},
        ParseCase{"AbsoluteSize", "<size=40>big</size>n", {Plain("big", 40), Plain("n")}},
        ParseCase{"PercentSize", "<size=150%>x</size>", {Plain("x", 30)}},
        ParseCase{"PercentOfEnclosingSize",
                  "<size=200%><size=50%>x</size>y</size>",
                  {Plain("x", 20), Plain("y", 40)}},
        ParseCase{"NestedStyles",
                  "<color=red>a<b>b<color=blue>c</color>d</b>e</color>",
                  {Plain("a", 20, false, Red), Plain("b", 20, true, Red), Plain("c", 20, true, Blue),
                   Plain("d", 20, true, Red), Plain("e", 20, false, Red)}},
        ParseCase{"CrossedClosingTags",
                  "<b><color=red>x</b>y</color>z",
                  {Plain("x", 20, true, Red), Plain("y", 20, false, Red), Plain("z")}},
        ParseCase{"UnclosedTagRunsToTheEnd", "<b>x", {Plain("x", 20, true)}},
        ParseCase{"EmptyTagsLeaveOneRun", "<b></b>a<size=30></size>b", {Plain("ab")}},
        ParseCase{"Sprite", "<sprite=0>100", {SpriteRun(0), Plain("100")}},
        ParseCase{"SpriteTakesTheSize", "<size=40><sprite=2></size>", {SpriteRun(2, 40)}},
        ParseCase{"UnknownTagIsLiteral", "<bogus>x", {Plain("<bogus>x")}},
        ParseCase{"UnmatchedCloseIsLiteral", "</b>x</color>", {Plain("</b>x</color>")}},
        ParseCase{"UnterminatedTagIsLiteral", "a<b", {Plain("a<b")}},
        ParseCase{"BadColourIsLiteral", "<color=nothex>x", {Plain("<color=nothex>x")}},
        ParseCase{"BadSizesAreLiteral",
                  "<size=-3><size=abc><size=><size=0>",
                  {Plain("<size=-3><size=abc><size=><size=0>")}},
        ParseCase{"BadSpriteIsLiteral", "<sprite=x><sprite=-1>", {Plain("<sprite=x><sprite=-1>")}},
        ParseCase{"DoubleOpenKeepsFirstLiteral", "<<b>x</b>", {Plain("<"), Plain("x", 20, true)}},
        ParseCase{"ComparisonSignsStay", "1 < 2 > 0", {Plain("1 < 2 > 0")}},
        ParseCase{"Multibyte", "₹<b>१००</b>", {Plain("₹"), Plain("१००", 20, true)}},
        ParseCase{
            "Devanagari", "नमस्ते <color=red>दुनिया</color>", {Plain("नमस्ते "), Plain("दुनिया", 20, false, Red)}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RichTextTest, PlainTextDropsMarkupAndSprites) {
    EXPECT_EQ(RunsPlainText(ParseRichText("<b>Hi</b> <color=red>there</color><sprite=0>!", Base)),
              "Hi there!");
}

// Steps from sequence to sequence and takes U+FFFD as the sign of a bad one. A text that really
// contains U+FFFD would also count as invalid, so the random atoms must not include it.
bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); i += Utf8SequenceLength(text, i))
        if (Utf8Decode(text, i) == 0xFFFD) return false;
    return true;
}

TEST(RichTextTest, ClustersKeepMarksAndConjunctsTogether) {
    const std::string word = "नमस्ते";
    std::vector<std::string> clusters;
    for (std::size_t i = 0; i < word.size();) {
        const std::size_t end = NextClusterEnd(word, i);
        clusters.push_back(word.substr(i, end - i));
        i = end;
    }
    // The last cluster holds four code points, 12 bytes: a consonant, the virama, the consonant it
    // joins and a vowel sign. Cutting between them would change how the word is drawn.
    EXPECT_EQ(clusters, (std::vector<std::string>{"न", "म", "स्ते"}));
    EXPECT_EQ(NextClusterEnd("₹5", 0), std::string("₹").size());
    EXPECT_EQ(NextClusterEnd("स् x", 0), std::string("स्").size()) << "a space never joins a conjunct";
}

TEST(RichTextTest, Utf8HelpersSurviveBrokenSequences) {
    // The literal is split because "\xA4b" would be read as one longer hex escape. The bytes are
    // a, E0, A4, b, FF and C3, and the expected count of 6 means that each byte of a broken
    // sequence counts by itself.
    const std::string broken =
        "a\xE0\xA4"
        "b\xFF\xC3";
    EXPECT_EQ(Utf8CodePointCount(broken), 6u);
    EXPECT_EQ(Utf8Decode(broken, 1), 0xFFFDu);
    EXPECT_EQ(Utf8CodePointCount("₹१"), 2u);
}

// Random markup-heavy byte strings through the parser and the layout: nothing may crash or loop,
// valid UTF-8 stays valid in every run and every drawn piece, and no byte of text is lost or invented.
TEST(RichTextTest, RandomInputIsHandled) {
    const std::vector<std::string> atoms = {"<b>",         "</b>",     "<color=red>", "</color>",
                                            "<size=150%>", "<size=9>", "</size>",     "<sprite=1>",
                                            "<",           ">",        " ",           "\n",
                                            "ab",          "₹",        "नमस्ते",        "<color=#12345678>",
                                            "<size=1e30>", "=",        "%",           "x"};
    // A fixed seed makes a failure repeat with the same inputs, as the standard fixes the output
    // of mt19937.
    std::mt19937 random(7);
    Testing::RecordingRenderer metrics;
    for (int round = 0; round < 300; ++round) {
        std::string input;
        const int length = static_cast<int>(random() % 30);
        for (int i = 0; i < length; ++i) input += atoms[random() % atoms.size()];
        const std::vector<TextRun> runs = ParseRichText(input, Base);
        for (const TextRun& run : runs) {
            EXPECT_TRUE(ValidUtf8(run.text)) << input;
            // The limits matter for nested tags: ten levels of 150% would take 20 to about 1153.
            EXPECT_GE(run.style.size, 1.0f);
            EXPECT_LE(run.style.size, 1000.0f);
        }
        TextLayoutOptions options;
        // Widths run from 0 to 79, so boxes with no width and boxes narrower than a single glyph
        // occur too.
        options.box = {static_cast<float>(random() % 80), 50};
        options.shrinkToFit = round % 2 == 0;
        options.minScale = 0.5f;
        const TextLayoutResult layout = LayoutText(runs, options, metrics);
        std::string drawn;
        for (const TextPiece& piece : layout.pieces) {
            EXPECT_TRUE(ValidUtf8(piece.text)) << input;
            drawn += piece.text;
        }
        std::string expected;
        for (char c : RunsPlainText(runs))
            if (c != ' ' && c != '\n') expected += c;
        // Wrapping may drop spaces, so they don't count on either side. Newlines are removed from
        // the expected text but not from the drawn text, so a newline inside a piece fails the
        // check.
        std::erase(drawn, ' ');
        EXPECT_EQ(drawn, expected) << input;
    }
    // These bytes are mostly not valid UTF-8, so the test asks just that parser and layout finish
    // and give at least one line.
    std::string bytes;
    for (int i = 0; i < 2000; ++i) bytes += static_cast<char>(random() % 256);
    const TextLayoutResult layout = LayoutText(ParseRichText(bytes, Base), {{10, 10}}, metrics);
    EXPECT_GT(layout.lineCount, 0);
}

}  // namespace
