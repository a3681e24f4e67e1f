/*
 * Turns a JSON array of rewrite records into replacement rules and applies them to text. Parsing
 * checks the type of each field, then every record is compiled into one ready replacement string,
 * so applying a rule is plain search and replace. Failures travel as a message in the second
 * alternative of a variant, and the first one rejects the whole set. Records and compiled rules
 * are parallel lists: entry i of one belongs to entry i of the other.
 */
#include "l10n/CharacterAttributesHindi.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/Log.h"

namespace Zorvik::Localization {

namespace {

using Json = nlohmann::json;

// Matched against a record's Character. Keep the size equal to the number of names: a spare entry
// would be an empty name and match records that have no Character.
constexpr std::array<std::string_view, 12> DottedVariants = {
    "ndh", "ravo", "ravi", "rathi", "shki", "kriy", "iksii", "dhrii", "sthree", "skriya", "nkriy", "ktrii"};

// The dotted variant that puts the dot after the retained text instead of before it.
constexpr std::string_view DotLast = "iksii";
// A leading character given as this code is written as the plain letter 'k' after the sign.
constexpr std::string_view LetterK = "006B";

// Encodes one code point as UTF-8 without checking it; CharOf filters the range first. U+0915
// takes the three-byte branch and gives E0 A4 95.
std::string Utf8(char32_t code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// The character whose code is the hexadecimal number `hex`; nullopt unless it is a Unicode scalar
// value other than NUL (which would cut the text short in the renderer).
std::optional<std::string> CharOf(std::string_view hex) {
    // Eight hexadecimal digits are the most that fit in 32 bits.
    if (hex.empty() || hex.size() > 8) return std::nullopt;
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), code, 16);
    // The whole string must be consumed. "0x915" fails here, because from_chars takes no prefix
    // and stops at the x.
    if (error != std::errc{} || end != hex.data() + hex.size()) return std::nullopt;
    if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return std::nullopt;
    return Utf8(static_cast<char32_t>(code));
}

// Resolves the character codes of one record, keeping the first that is malformed.
class CodeReader {
public:
    // The record is held by reference and must outlive the reader.
    CodeReader(std::size_t index, const CharacterAttributesHindi& record) : index_(index), record_(record) {}

    // A bad code yields an empty string and is noted, so Compile can go on joining pieces and
    // check for an error once at the end.
    std::string Char(std::string_view field, const std::string& hex) {
        if (auto c = CharOf(hex)) return *c;
        Fail(std::string(field) + " \"" + hex + "\" is not a hexadecimal character code");
        return {};
    }
    void Fail(std::string_view what) {
        if (error_.empty())
            error_ =
                "rule " + std::to_string(index_) + " (\"" + record_.character + "\"): " + std::string(what);
    }
    const std::string& Error() const { return error_; }

private:
    std::size_t index_;
    const CharacterAttributesHindi& record_;
    std::string error_;
};

// Replaces every occurrence of `from`, scanning left to right; replaced text is not scanned again.
bool ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    // `from` must not be empty: an empty search matches without advancing and the loop would not
    // end. Compile rejects such sequences.
    std::size_t at = text.find(from);
    if (at == std::string::npos) return false;
    std::string out;
    std::size_t done = 0;
    for (; at != std::string::npos; at = text.find(from, done)) {
        out.append(text, done, at - done);
        out.append(to);
        // The search goes on in the old text behind the match, so a replacement containing `from`
        // does not feed itself: a → aa turns "aba" into "aabaa".
        done = at + from.size();
    }
    out.append(text, done, std::string::npos);
    text = std::move(out);
    return true;
}

bool ReadString(const Json& object, const char* key, std::string& out, std::string& error) {
    const auto it = object.find(key);
    // A missing or null field is no error; the record keeps its default.
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_string()) {
        error = std::string(key) + " is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool ReadBool(const Json& object, const char* key, bool& out, std::string& error) {
    const auto it = object.find(key);
    if (it == object.end() || it->is_null()) return true;
    // Numbers and strings are refused rather than converted, so 1 or "true" is reported as an
    // error.
    if (!it->is_boolean()) {
        error = std::string(key) + " is not true or false";
        return false;
    }
    out = it->get<bool>();
    return true;
}

bool ReadSequences(const Json& object, std::vector<std::string>& out, std::string& error) {
    const auto it = object.find("CharacterCombinations");
    if (it == object.end() || it->is_null()) return true;
    if (!it->is_array()) {
        error = "CharacterCombinations is not an array";
        return false;
    }
    for (const Json& item : *it) {
        if (!item.is_string()) {
            error = "CharacterCombinations holds something other than a string";
            return false;
        }
        // Entries read before a bad one stay in `out`; ReadRecord then returns the error and drops
        // the whole record.
        out.push_back(item.get<std::string>());
    }
    return true;
}

std::variant<CharacterAttributesHindi, std::string> ReadRecord(const Json& item) {
    if (!item.is_object()) return std::string("is not an object");
    CharacterAttributesHindi r;
    std::string error;
    // The chain stops at the first field that fails, so `error` describes that one.
    const bool ok = ReadString(item, "Character", r.character, error) &&
                    ReadBool(item, "Append", r.append, error) &&
                    ReadBool(item, "AppendBefore", r.appendBefore, error) &&
                    ReadBool(item, "AppendFirst", r.appendFirst, error) &&
                    ReadBool(item, "AppendStart", r.appendStart, error) &&
                    ReadSequences(item, r.characterCombinations, error) &&
                    ReadString(item, "CharacterHexValue", r.characterHexValue, error) &&
                    ReadString(item, "CharacterHexValue2", r.characterHexValue2, error) &&
                    ReadString(item, "CharRetain", r.charRetain, error) &&
                    ReadString(item, "CharRetain2", r.charRetain2, error) &&
                    ReadString(item, "CharName", r.charName, error);
    if (!ok) return error;
    return r;
}

}  // namespace

std::variant<HindiRuleSet::Compiled, std::string> HindiRuleSet::Compile(std::size_t index,
                                                                        const CharacterAttributesHindi& r) {
    CodeReader codes(index, r);
    // An empty sequence would keep ReplaceAll from finishing, so it is refused before a rule can
    // be used.
    for (const std::string& sequence : r.characterCombinations)
        if (sequence.empty()) codes.Fail("CharacterCombinations holds an empty sequence");
    Compiled rule;
    // The forms are tried in this order and the first that applies wins: a record with
    // CharacterHexValue ignores its flags, and Append outranks the other three.
    if (!r.characterHexValue.empty()) {
        rule.replacement = codes.Char("CharacterHexValue", r.characterHexValue);
    } else if (r.append) {
        // CharName is literal text here and in AppendBefore, but a character code in AppendFirst
        // and AppendStart. CharName "x" with CharacterHexValue2 "0041" gives "xA", or "Ax" for
        // AppendBefore.
        rule.replacement = r.charName + codes.Char("CharacterHexValue2", r.characterHexValue2);
    } else if (r.appendBefore) {
        rule.replacement = codes.Char("CharacterHexValue2", r.characterHexValue2) + r.charName;
    } else if (r.appendFirst) {
        const std::string a = codes.Char("CharacterHexValue2", r.characterHexValue2);
        // This case leaves out CharRetain, unlike the other AppendFirst forms.
        if (r.charName == LetterK) {
            rule.replacement = a + "k";
        } else if (!IsDottedVariant(r.character)) {
            // CharName "0042", CharacterHexValue2 "0041" and CharRetain "x" give "BAx".
            rule.replacement = codes.Char("CharName", r.charName) + a + r.charRetain;
        } else {
            // Dotted variants also need a valid CharRetain2. With B, A and x as above and a dot of
            // ".", the result is "BA.x", or "BAx." for the variant with the dot last.
            const std::string b = codes.Char("CharName", r.charName);
            rule.dot = codes.Char("CharRetain2", r.charRetain2);
            rule.replacement =
                r.character == DotLast ? b + a + r.charRetain + rule.dot : b + a + rule.dot + r.charRetain;
        }
    } else if (r.appendStart) {
        // The retained text stands between the two characters here: the same values give "BxA".
        rule.replacement = codes.Char("CharName", r.charName) + r.charRetain +
                           codes.Char("CharacterHexValue2", r.characterHexValue2);
    } else {
        // With no code and no flag the literal name is used; if that is empty too, the rule
        // deletes its sequences.
        rule.replacement = r.charName;
    }
    // Whatever was joined from failed codes is discarded here.
    if (!codes.Error().empty()) return codes.Error();
    return rule;
}

bool HindiRuleSet::IsDottedVariant(std::string_view character) {
    for (std::string_view name : DottedVariants)
        if (name == character) return true;
    return false;
}

std::variant<HindiRuleSet, std::string> HindiRuleSet::Parse(std::string_view json) {
    // With exceptions switched off, malformed input comes back as a discarded value, which the
    // next line tests.
    const Json parsed = Json::parse(json.begin(), json.end(), nullptr, false);
    if (parsed.is_discarded()) return std::string("the rule file is not valid JSON");
    if (!parsed.is_array()) return std::string("the rule file is not a JSON array");
    std::vector<CharacterAttributesHindi> records;
    records.reserve(parsed.size());
    for (std::size_t i = 0; i < parsed.size(); ++i) {
        auto record = ReadRecord(parsed[i]);
        if (record.index() == 1) return "rule " + std::to_string(i) + ": " + std::get<1>(record);
        records.push_back(std::get<0>(std::move(record)));
    }
    return FromRecords(std::move(records));
}

std::variant<HindiRuleSet, std::string> HindiRuleSet::FromRecords(
    std::vector<CharacterAttributesHindi> records) {
    HindiRuleSet set;
    set.compiled_.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        auto compiled = Compile(i, records[i]);
        if (compiled.index() == 1) return std::get<1>(std::move(compiled));
        set.compiled_.push_back(std::get<0>(std::move(compiled)));
    }
    // Moved only after the loop, which still reads the records. Both lists then have the same
    // length, as Apply relies on when it indexes them together.
    set.records_ = std::move(records);
    return set;
}

std::string HindiRuleSet::Apply(std::string text) const {
    // `text` stays untouched so that it can be returned if the rules grow the copy too far.
    std::string shaped = text;
    for (std::size_t i = 0; i < records_.size(); ++i) {
        const Compiled& rule = compiled_[i];
        // Each replacement works on the output of the ones before it, so the order of records and
        // sequences matters: a → b followed by b → c turns "ab" into "cc".
        for (const std::string& sequence : records_[i].characterCombinations) {
            if (!ReplaceAll(shaped, sequence, rule.replacement)) continue;
            if (!rule.dot.empty()) Engine::Log::Debug("dot ", rule.dot);
            // Checked after every replacement that changed something, since later sequences can
            // match earlier output and multiply its length.
            if (shaped.size() > MaxShapedBytes) {
                Engine::Log::Error("Hindi rules grew a text past ", MaxShapedBytes, " bytes at rule ", i,
                                   "; the text is left unshaped");
                return text;
            }
        }
    }
    return shaped;
}

}  // namespace Zorvik::Localization
