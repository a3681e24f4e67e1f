#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Zorvik::Localization {

// One record of the Hindi rule file; the fields carry the file's key names.
struct CharacterAttributesHindi {
    std::string character;
    bool append = false;
    bool appendBefore = false;
    bool appendFirst = false;
    bool appendStart = false;
    std::vector<std::string> characterCombinations;
    std::string characterHexValue;
    std::string characterHexValue2;
    std::string charRetain;
    std::string charRetain2;
    std::string charName;
};

// The ordered rules of a rule file. Each record becomes the one text that every occurrence of its
// sequences is replaced by; a record whose character codes are not hexadecimal Unicode scalar values
// makes the whole file an error, so a bad file never shapes half a text.
class HindiRuleSet {
public:
    // A shaped text longer than this means the rules feed on their own output; shaping then stops.
    static constexpr std::size_t MaxShapedBytes = 64 * 1024;

    HindiRuleSet() = default;

    // A JSON array of records. Missing and null members take their defaults. The error names the
    // record and what is wrong with it.
    static std::variant<HindiRuleSet, std::string> Parse(std::string_view json);
    static std::variant<HindiRuleSet, std::string> FromRecords(std::vector<CharacterAttributesHindi> records);

    // The names whose AppendFirst rule carries the dot character of CharRetain2.
    static bool IsDottedVariant(std::string_view character);

    // Every rule in file order, each sequence in list order, every occurrence left to right; later
    // rules see the output of earlier ones. Without rules the text comes back unchanged.
    std::string Apply(std::string text) const;

    bool Empty() const { return records_.empty(); }
    const std::vector<CharacterAttributesHindi>& Records() const { return records_; }

private:
    struct Compiled {
        std::string replacement;
        std::string dot;  // the dotted variant's extra character, logged when it is used
    };

    static std::variant<Compiled, std::string> Compile(std::size_t index,
                                                       const CharacterAttributesHindi& record);

    std::vector<CharacterAttributesHindi> records_;
    std::vector<Compiled> compiled_;
};

}  // namespace Zorvik::Localization
