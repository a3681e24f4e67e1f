/*
 * Checks BlowFishCypher on raw blocks, on text and in its hex reader. Create returns a variant
 * holding either a cipher or an error text, and the tests take out the alternative they expect.
 * EncryptBlocks and DecryptBlocks change bytes in place, while Encrypt_ECB and Decrypt_ECB turn
 * text into hex and back. The text path replaces characters outside ASCII and drops NULs, so not
 * every text returns unchanged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/BlowFishCypher.h"

namespace Zorvik::Core {
namespace {

// Meant for keys that Create accepts: for a refused key the variant holds the error text, and
// std::get throws.
BlowFishCypher CipherFor(std::string_view hexKey) {
    auto created = BlowFishCypher::Create(BlowFishCypher::HexToByte(hexKey));
    return std::move(std::get<BlowFishCypher>(created));
}

// One key with one block before and after encryption, all as hex. The digits are in lower case
// because the results are compared with the output of ByteToHex.
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Published Blowfish vectors; the asymmetric blocks only pass with big-endian halves.
constexpr Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4ef997456198dd78"},
    {"ffffffffffffffff", "ffffffffffffffff", "51866fd5b85ecb8a"},
    {"3000000000000000", "1000000000000001", "7d856f9a613063f2"},
    {"1111111111111111", "1111111111111111", "2466dd878b963c9d"},
    {"0123456789abcdef", "1111111111111111", "61f9c3802281b096"},
    {"fedcba9876543210", "0123456789abcdef", "0aceab0fc6a0a28d"},
};

TEST(BlowFishCypherTest, MatchesThePublishedVectorsBothWays) {
    for (const Vector& v : kVectors) {
        const BlowFishCypher cipher = CipherFor(v.key);
        std::vector<std::uint8_t> block = BlowFishCypher::HexToByte(v.plain);
        cipher.EncryptBlocks(block);
        EXPECT_EQ(BlowFishCypher::ByteToHex(block), v.cipher) << "key " << v.key;
        // Works on the encrypted bytes left in the same buffer, so it must give back the plain
        // block.
        cipher.DecryptBlocks(block);
        EXPECT_EQ(BlowFishCypher::ByteToHex(block), v.plain) << "key " << v.key;
    }
}

TEST(BlowFishCypherTest, TextIsEncipheredAsAsciiBlocksInLowerCaseHex) {
    const BlowFishCypher cipher = CipherFor("1111111111111111");
    // Eight characters of value 0x11 form the same block as the "1111111111111111" vector, so the
    // hex must match it. The next line reads that hex in upper case.
    EXPECT_EQ(cipher.Encrypt_ECB(std::string(8, '\x11')), "2466dd878b963c9d");
    EXPECT_EQ(cipher.Decrypt_ECB("2466DD878B963C9D"), std::string(8, '\x11'));
}

TEST(BlowFishCypherTest, PadsWithZerosToWholeBlocks) {
    const BlowFishCypher cipher = CipherFor("0123456789abcdef");
    struct Case {
        std::string text;
        std::size_t hexDigits;
    };
    // Each started block of 8 characters gives 16 hex digits: 9 characters need two blocks and so
    // 32 digits. A text that fills its blocks exactly gets no extra one, and an empty text gives
    // none.
    for (const Case& c : std::vector<Case>{
             {"", 0}, {"a", 16}, {"abcdefgh", 16}, {"abcdefghi", 32}, {"0123456789abcdef", 32}}) {
        const std::string hex = cipher.Encrypt_ECB(c.text);
        EXPECT_EQ(hex.size(), c.hexDigits) << c.text;
        EXPECT_EQ(hex.find_first_not_of("0123456789abcdef"), std::string::npos) << hex;
        EXPECT_EQ(cipher.Decrypt_ECB(hex), c.text);
    }
    // Spells out the padding by hand, because the round trips above would pass with any padding
    // that is removed again.
    std::vector<std::uint8_t> padded = {'a', 'b', 'c', 0, 0, 0, 0, 0};
    cipher.EncryptBlocks(padded);
    EXPECT_EQ(cipher.Encrypt_ECB("abc"), BlowFishCypher::ByteToHex(padded));
}

TEST(BlowFishCypherTest, CharactersOutsideAsciiBecomeQuestionMarksAndNulsAreDropped) {
    const BlowFishCypher cipher = CipherFor("0123456789abcdef");
    struct Case {
        std::string text;
        std::string read;
    };
    // A character beyond the basic plane gives two question marks, like a UTF-16 pair, and the cut
    // sequence gives one for each of its two bytes. The literal with \xFF is split because the b
    // after it would be read as another hex digit. Texts with NULs are given a length, since a
    // plain literal would end at the first one.
    const std::vector<Case> cases = {
        {"caf\xC3\xA9", "caf?"},             // é
        {"\xE0\xA4\xB9\xE0\xA4\xBF", "??"},  // two Devanagari characters
        {"\xF0\x9F\x98\x80!", "?!"},         // one character beyond the basic plane
        {"a\xFF"
         "b",
         "a?b"},             // not UTF-8
        {"\xE0\xA4", "??"},  // a cut sequence
        {std::string("a\0b\0", 4), "ab"},
        {std::string(8, '\0'), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cipher.Decrypt_ECB(cipher.Encrypt_ECB(c.text)), c.read) << c.read;
}

TEST(BlowFishCypherTest, ReadsHexLeniently) {
    struct Case {
        const char* hex;
        std::vector<std::uint8_t> bytes;
    };
    // Each pair gives first * 16 + second, of which the low 8 bits are kept. Letters go on
    // counting past f up to z as 35, in either case: "zz" is 35 * 16 + 35 = 595, which leaves 83.
    const std::vector<Case> cases = {
        {"", {}},
        {"0a", {0x0A}},
        {"0A", {0x0A}},
        {"ff7f", {0xFF, 0x7F}},
        {"abc", {0xAB}},  // a trailing odd digit is ignored
        {"g0", {0x00}},   // 'g' counts 16: 16 * 16 keeps no low bits
        {"1g", {0x20}},   // 1 * 16 + 16
        {"zz", {(35 * 16 + 35) & 0xFF}},
        {"Zz", {(35 * 16 + 35) & 0xFF}},
        {"!-", {0x00}},  // other characters count 0
        {"?1", {0x01}},
    };
    for (const Case& c : cases) EXPECT_EQ(BlowFishCypher::HexToByte(c.hex), c.bytes) << c.hex;
}

TEST(BlowFishCypherTest, DecipheringIgnoresATrailingPartialBlock) {
    const BlowFishCypher cipher = CipherFor("0123456789abcdef");
    const std::string hex = cipher.Encrypt_ECB("password");
    EXPECT_EQ(cipher.Decrypt_ECB(hex + "0011"), "password");
    EXPECT_EQ(cipher.Decrypt_ECB(hex.substr(0, 10)), "");
}

TEST(BlowFishCypherTest, RefusesAnEmptyKeyAndOneLongerThan56Bytes) {
    EXPECT_EQ(std::get<std::string>(BlowFishCypher::Create({})), "Key is empty.");
    // 57 and 56 bytes lie on either side of the limit, so the longest accepted key is tested as
    // well as the first refused one.
    const std::vector<std::uint8_t> tooLong(57, 1);
    EXPECT_EQ(std::get<std::string>(BlowFishCypher::Create(tooLong)), "Key too long. 56 bytes required.");
    const std::vector<std::uint8_t> longest(56, 1);
    EXPECT_TRUE(std::holds_alternative<BlowFishCypher>(BlowFishCypher::Create(longest)));
}

}  // namespace
}  // namespace Zorvik::Core
