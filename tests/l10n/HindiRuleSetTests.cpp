/*
 * Checks parsing and applying of the Hindi replacement rules, without any engine objects. Parse
 * turns JSON text into a variant that holds either the rule set or an error message. Apply then
 * runs the rules in file order, and the sequences of a rule in list order, each over the text
 * produced so far. A table covers the kinds of replacement and their precedence; separate tests
 * cover the dotted names, rejected files, character codes and runaway growth.
 */
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "l10n/CharacterAttributesHindi.h"

namespace Zorvik::Localization {
namespace {

// Reports a parse error with ADD_FAILURE because the ASSERT macros need a function that returns
// void. It then carries on with an empty rule set, so the caller's comparison runs on unchanged
// text.
HindiRuleSet RulesOf(const std::string& json) {
    auto parsed = HindiRuleSet::Parse(json);
    if (parsed.index() == 1) ADD_FAILURE() << std::get<1>(parsed);
    return parsed.index() == 0 ? std::get<0>(std::move(parsed)) : HindiRuleSet();
}

// The meaning of CharName depends on the flag. Append and AppendBefore insert it as plain text, so
// "E030" comes out as those four characters, while AppendFirst and AppendStart read it as a
// hexadecimal code, so "E010" becomes one glyph.
struct RuleCase {
    const char* name;
    std::string rules;
    std::string input;
    std::string expected;
};

// Code points of the fixtures: क 915, ष 937, र 930, ि 93F, ् 94D, ़ 93C; E000 upward are private-use
// glyph slots of the kind a precomposed Hindi font offers.
const std::vector<RuleCase> RuleKinds = {
    {"hex value replaces each sequence with that one letter",
     R"([{"CharacterHexValue": "915", "CharacterCombinations": ["क़", "ka"]}])", "क़ ka क़ा", "क क का"},
    {"hex value wins over every flag",
     R"([{"CharacterHexValue": "E000", "Append": true, "CharName": "x", "CharacterHexValue2": "E001",
          "CharacterCombinations": ["क्ष"]}])",
     "क्षमा", "\uE000मा"},
    {"append: the name text, then the second character",
     R"([{"Append": true, "CharName": "क", "CharacterHexValue2": "94D", "CharacterCombinations": ["K"]}])",
     "K", "क्"},
    {"append before: the second character, then the name text; this is how a short-i sign moves",
     R"([{"AppendBefore": true, "CharName": "क", "CharacterHexValue2": "93F", "CharacterCombinations": ["कि"]}])",
     "किताब", "िकताब"},
    {"append first: leading character, sign, retained text",
     R"([{"Character": "kri", "AppendFirst": true, "CharName": "E010", "CharacterHexValue2": "E011",
          "CharRetain": "ा", "CharacterCombinations": ["क्रि"]}])",
     "क्रिया", "\uE010\uE011ाया"},
    {"append first with 006B: the sign, then the letter k",
     R"([{"Character": "x", "AppendFirst": true, "CharName": "006B", "CharacterHexValue2": "E011",
          "CharRetain": "ignored", "CharacterCombinations": ["कि"]}])",
     "कि", "\uE011k"},
    {"append start: leading character, retained text, second character",
     R"([{"AppendStart": true, "CharName": "E020", "CharRetain": "क", "CharacterHexValue2": "E021",
          "CharacterCombinations": ["र्क"]}])",
     "तर्क", "त\uE020क\uE021"},
    {"no flag: the name text", R"([{"CharName": "ksha", "CharacterCombinations": ["क्ष", "x"]}])", "क्ष x",
     "ksha ksha"},
    {"the first flag set decides: Append before AppendStart",
     R"([{"Append": true, "AppendStart": true, "CharName": "E030", "CharRetain": "r", "CharacterHexValue2": "E031",
          "CharacterCombinations": ["q"]}])",
     "q", "E030\uE031"},
    {"AppendBefore before AppendFirst",
     R"([{"AppendBefore": true, "AppendFirst": true, "CharName": "n", "CharacterHexValue2": "E031",
          "CharacterCombinations": ["q"]}])",
     "q", "\uE031n"},
    {"English passes unchanged when no sequence occurs",
     R"([{"CharacterHexValue": "915", "CharacterCombinations": ["क़"]}, {"CharName": "x", "CharacterCombinations": ["कि"]}])",
     "Play now, win ₹100!", "Play now, win ₹100!"},
    {"later rules see the output of earlier ones",
     R"([{"CharName": "c", "CharacterCombinations": ["ab"]}, {"CharName": "d", "CharacterCombinations": ["c"]}])",
     "abc", "dd"},
    {"overlapping sequences: the earlier rule wins",
     R"([{"CharName": "1", "CharacterCombinations": ["ab"]}, {"CharName": "2", "CharacterCombinations": ["bc"]}])",
     "abc", "1c"},
    {"overlapping sequences in the other order",
     R"([{"CharName": "2", "CharacterCombinations": ["bc"]}, {"CharName": "1", "CharacterCombinations": ["ab"]}])",
     "abc", "a2"},
    {"sequences of one rule apply in list order",
     R"([{"CharName": "X", "CharacterCombinations": ["ab", "Xb"]}])", "abb", "X"},
    {"occurrences are replaced left to right and the replacement is not searched again",
     R"([{"CharName": "aa", "CharacterCombinations": ["a"]}, {"CharName": "b", "CharacterCombinations": ["aaa"]}])",
     "aa", "ba"},
    {"missing and null members take their defaults",
     R"([{"CharacterCombinations": ["x"], "CharName": null, "Append": null}, {"Character": "no sequences"}])",
     "xyx", "y"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RuleCase. Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RuleKindTest : public testing::TestWithParam<RuleCase> {};

// Order matters in several rows. For "abb" with the list "ab", "Xb", the first gives "Xb" and the
// second turns that into "X". For "aa", replacing a by aa gives "aaaa", not an endless run, and
// the next rule turns the first three letters into b, giving "ba".
TEST_P(RuleKindTest, Applies) {
    const RuleCase& c = GetParam();
    EXPECT_EQ(RulesOf(c.rules).Apply(c.input), c.expected);
}

// No name generator is given, so the tests are numbered by their row. Inserting a row in the
// middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(HindiRules, RuleKindTest, testing::ValuesIn(RuleKinds));

TEST(HindiRules, TheTwelveDottedNamesCarryTheDotAndOnlyIksiiPutsItLast) {
    // The parts are the leading glyph E040, the sign E041, the retained text r and the dot E042,
    // which lets the expected strings show the order directly.
    const std::string common = R"("AppendFirst": true, "CharName": "E040", "CharacterHexValue2": "E041",
        "CharRetain": "r", "CharRetain2": "E042", "CharacterCombinations": ["q"])";
    const std::vector<std::string> dotted = {"ndh",   "ravo",  "ravi",   "rathi",  "shki",  "kriy",
                                             "iksii", "dhrii", "sthree", "skriya", "nkriy", "ktrii"};
    for (const std::string& name : dotted) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(HindiRuleSet::IsDottedVariant(name));
        const std::string shaped = RulesOf("[{\"Character\": \"" + name + "\", " + common + "}]").Apply("q");
        // The dot normally goes between the sign and the retained text. For "iksii" it follows the
        // retained text.
        EXPECT_EQ(shaped, name == "iksii" ? "\uE040\uE041r\uE042" : "\uE040\uE041\uE042r");
    }
    // The match is exact: a capital, a trailing space or a missing letter makes the name an
    // ordinary one. The rule still carries CharRetain2, but its dot must not appear in the output.
    for (const char* name : {"Ravi", "ravi ", "iksi", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(HindiRuleSet::IsDottedVariant(name));
        EXPECT_EQ(RulesOf("[{\"Character\": \"" + std::string(name) + "\", " + common + "}]").Apply("q"),
                  "\uE040\uE041r");
    }
}

TEST(HindiRules, AnEmptyRuleListReturnsTheTextUnchanged) {
    const HindiRuleSet none = RulesOf("[]");
    EXPECT_TRUE(none.Empty());
    EXPECT_EQ(none.Apply("हिन्दी कि"), "हिन्दी कि");
    // A default-constructed set behaves like one parsed from an empty array, which is what RulesOf
    // relies on after an error.
    EXPECT_EQ(HindiRuleSet().Apply(""), "");
}

TEST(HindiRules, AMalformedFileIsAnErrorThatNamesTheRule) {
    struct Case {
        std::string rules;
        std::string error;
    };
    // Rules are counted from 0. Codes are refused when they have a sign or 0x prefix, are zero,
    // lie in the surrogate range or go past 10FFFF, and twelve digits are too many even with
    // leading zeros. Which members are required depends on the flag: Append needs
    // CharacterHexValue2, AppendFirst also needs a code in CharName, and a dotted name needs
    // CharRetain2 as well. The checks belong to parsing, so a rule without sequences can fail too.
    const std::vector<Case> cases = {
        {"", "not valid JSON"},
        {"{}", "not a JSON array"},
        {"[1]", "rule 0: is not an object"},
        {R"([{}, {"Append": "yes"}])", "rule 1: Append is not true or false"},
        {R"([{"CharName": 7}])", "rule 0: CharName is not a string"},
        {R"([{"CharacterCombinations": "ab"}])", "rule 0: CharacterCombinations is not an array"},
        {R"([{"CharacterCombinations": ["a", 1]}])", "rule 0: CharacterCombinations holds something other"},
        {R"([{"Character": "k", "CharacterCombinations": ["a", ""]}])",
         "rule 0 (\"k\"): CharacterCombinations holds an empty"},
        {R"([{"CharacterHexValue": "zz"}])", "CharacterHexValue \"zz\" is not a hexadecimal"},
        {R"([{"CharacterHexValue": "0x915"}])", "CharacterHexValue \"0x915\""},
        {R"([{"CharacterHexValue": "-915"}])", "CharacterHexValue \"-915\""},
        {R"([{"CharacterHexValue": "110000"}])", "CharacterHexValue \"110000\""},
        {R"([{"CharacterHexValue": "D800"}])", "CharacterHexValue \"D800\""},
        {R"([{"CharacterHexValue": "0"}])", "CharacterHexValue \"0\""},
        {R"([{"CharacterHexValue": "000000000915"}])", "CharacterHexValue \"000000000915\""},
        {R"([{}, {"Append": true, "CharName": "x"}])", "rule 1 (\"\"): CharacterHexValue2 \"\""},
        {R"([{"AppendFirst": true, "CharacterHexValue2": "E000", "CharName": "k"}])", "CharName \"k\""},
        {R"([{"Character": "ravi", "AppendFirst": true, "CharacterHexValue2": "E000", "CharName": "E001"}])",
         "CharRetain2 \"\""},
        {R"([{"AppendStart": true, "CharacterHexValue2": "E000", "CharName": "q"}])", "CharName \"q\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rules);
        const auto parsed = HindiRuleSet::Parse(c.rules);
        // Needed before the get below, which would throw on a successful parse. A failure here
        // ends the whole test, not just this case.
        ASSERT_EQ(parsed.index(), 1u);
        // Looks for a part of the message, so the wording around it can change without breaking
        // the table.
        EXPECT_NE(std::get<1>(parsed).find(c.error), std::string::npos) << std::get<1>(parsed);
    }
}

TEST(HindiRules, CharacterCodesTakeEitherCaseAndLeadingZeros) {
    EXPECT_EQ(RulesOf(R"([{"CharacterHexValue": "e000", "CharacterCombinations": ["a"]}])").Apply("a"),
              "\uE000");
    // This code lies outside the 16-bit range and must come out as a single four-byte UTF-8
    // character.
    EXPECT_EQ(RulesOf(R"([{"CharacterHexValue": "01F600", "CharacterCombinations": ["a"]}])").Apply("a"),
              "😀");
    EXPECT_EQ(RulesOf(R"([{"CharacterHexValue": "41", "CharacterCombinations": ["a"]}])").Apply("a"), "A");
}

TEST(HindiRules, RulesThatFeedOnTheirOwnOutputStopAndLeaveTheTextUnshaped) {
    std::string rules = "[";
    // Each rule turns one a into eight. A replacement is not searched again by its own rule, but
    // the next rule sees all of it, so eight rules would grow one letter to 8^8, or 16777216.
    for (int i = 0; i < 8; ++i)
        rules += std::string(i ? "," : "") + R"({"CharName": "aaaaaaaa", "CharacterCombinations": ["a"]})";
    rules += "]";
    // The growth has to be cut off, and the result is the input itself, not a half-finished text.
    EXPECT_EQ(RulesOf(rules).Apply("a"), "a");
    // The same rules leave a text without a match alone, so the limit depends on the growth and
    // not on the rule list.
    EXPECT_EQ(RulesOf(rules).Apply("b"), "b");
}

}  // namespace
}  // namespace Zorvik::Localization
