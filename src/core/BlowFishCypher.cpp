/*
 * Enciphers text into lower-case hex and back with OpenSSL's Blowfish, each 8-byte block by
 * itself. Encrypt_ECB reduces the text to ASCII bytes, pads them, enciphers and writes hex;
 * Decrypt_ECB takes the reverse path and drops zero bytes. Create expands the key once, and both
 * directions read that schedule. Only ASCII text without NUL comes back unchanged.
 */
#include "core/BlowFishCypher.h"

// The low-level Blowfish calls are deprecated in OpenSSL 3 in favour of the provider interface,
// which offers no ECB framing we could use for this stored format.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <openssl/blowfish.h>

namespace Zorvik::Core {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

// Continuation bytes have the top bits 10, which is the range 0x80 to 0xBF.
bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Bytes taken by the well-formed UTF-8 sequence starting at `at`, else 1.
std::size_t SequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    // Some lead bytes narrow the range of the second byte, so it has its own limits; later bytes
    // need only be continuations.
    unsigned char secondMin = 0x80;
    unsigned char secondMax = 0xBF;
    // 0xC0 and 0xC1 could only begin overlong forms of ASCII, so two-byte leads start at 0xC2.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F would
        // encode a surrogate.
        if (lead == 0xE0) secondMin = 0xA0;
        if (lead == 0xED) secondMax = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // After 0xF0 a second byte below 0x90 would be overlong; after 0xF4 one above 0x8F would
        // pass U+10FFFF.
        if (lead == 0xF0) secondMin = 0x90;
        if (lead == 0xF4) secondMax = 0x8F;
    } else {
        return 1;
    }
    // Must come before the reads below: a sequence cut off by the end of the text counts as one
    // bad byte.
    if (at + length > text.size()) return 1;
    const auto second = static_cast<unsigned char>(text[at + 1]);
    if (second < secondMin || second > secondMax) return 1;
    for (std::size_t i = 2; i < length; ++i)
        if (!IsContinuation(static_cast<unsigned char>(text[at + i]))) return 1;
    return length;
}

// One '?' per character outside ASCII, and per byte that is not well-formed UTF-8.
std::vector<std::uint8_t> AsciiBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            bytes.push_back(byte);
            ++i;
            continue;
        }
        // The two bytes C3 A9 give one '?', while C3 followed by a plain letter gives '?' and then
        // the letter.
        bytes.push_back('?');
        i += SequenceLength(text, i);
    }
    return bytes;
}

int DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // Letters beyond f count on, so 'g' is 16 and 'z' is 35.
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    return 0;
}

}  // namespace

// Defined here to keep the OpenSSL type out of the header. The destructor and moves are defaulted
// in this file too, since unique_ptr needs the complete type to delete it.
struct BlowFishCypher::Schedule {
    BF_KEY key;
};

std::variant<BlowFishCypher, std::string> BlowFishCypher::Create(std::span<const std::uint8_t> key) {
    if (key.empty()) return std::string("Key is empty.");
    // The limit also makes the cast of the size to int below lossless.
    if (key.size() > kMaxKeyBytes) return std::string("Key too long. 56 bytes required.");
    auto schedule = std::make_unique<Schedule>();
    BF_set_key(&schedule->key, static_cast<int>(key.size()), key.data());
    return BlowFishCypher(std::move(schedule));
}

BlowFishCypher::BlowFishCypher(std::unique_ptr<Schedule> schedule) : schedule_(std::move(schedule)) {}
BlowFishCypher::BlowFishCypher(BlowFishCypher&&) noexcept = default;
BlowFishCypher& BlowFishCypher::operator=(BlowFishCypher&&) noexcept = default;
BlowFishCypher::~BlowFishCypher() = default;

void BlowFishCypher::EncryptBlocks(std::span<std::uint8_t> blocks) const {
    // Input and output are the same block. The bound stops before a partial block, whose bytes
    // stay as they were.
    for (std::size_t at = 0; at + kBlockSize <= blocks.size(); at += kBlockSize)
        BF_ecb_encrypt(blocks.data() + at, blocks.data() + at, &schedule_->key, BF_ENCRYPT);
}

void BlowFishCypher::DecryptBlocks(std::span<std::uint8_t> blocks) const {
    for (std::size_t at = 0; at + kBlockSize <= blocks.size(); at += kBlockSize)
        BF_ecb_encrypt(blocks.data() + at, blocks.data() + at, &schedule_->key, BF_DECRYPT);
}

#pragma GCC diagnostic pop

std::string BlowFishCypher::Encrypt_ECB(std::string_view text) const {
    std::vector<std::uint8_t> bytes = AsciiBytes(text);
    // Rounds up to whole blocks: 13 bytes become 16, 8 stay 8 and 0 stay 0.
    bytes.resize((bytes.size() + kBlockSize - 1) / kBlockSize * kBlockSize, 0);
    EncryptBlocks(bytes);
    return ByteToHex(bytes);
}

std::string BlowFishCypher::Decrypt_ECB(std::string_view hex) const {
    std::vector<std::uint8_t> bytes = HexToByte(hex);
    // Rounds down instead: of 20 bytes the first 16 are deciphered.
    bytes.resize(bytes.size() / kBlockSize * kBlockSize);
    DecryptBlocks(bytes);
    std::string text;
    text.reserve(bytes.size());
    for (const std::uint8_t byte : bytes) {
        // Removes the padding, and with it a NUL anywhere else in the text.
        if (byte == 0) continue;
        text += byte < 0x80 ? static_cast<char>(byte) : '?';
    }
    return text;
}

std::vector<std::uint8_t> BlowFishCypher::HexToByte(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(hex.size() / 2);
    // The mask matters for digits beyond f: "zz" is 35 * 16 + 35 = 595, kept as 83.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<std::uint8_t>((DigitValue(hex[i]) * 16 + DigitValue(hex[i + 1])) & 0xFF));
    return bytes;
}

std::string BlowFishCypher::ByteToHex(std::span<const std::uint8_t> bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        // The high half comes first, matching HexToByte: 0x3F gives "3f".
        hex += kHexDigits[byte >> 4];
        hex += kHexDigits[byte & 0x0F];
    }
    return hex;
}

}  // namespace Zorvik::Core
