/*
 * Wraps OpenSSL's random, HMAC and key derivation calls and adds a base64url codec without
 * padding. Binary results travel as std::string byte buffers; RandomHex and HashPassword turn
 * theirs into lowercase hex text. Random values all come through RandomBytes, which throws when
 * the generator fails, so callers never see a partly filled buffer.
 */
#include "Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>

namespace Zorvik::Server {

namespace {

constexpr std::string_view kHexDigits = "0123456789abcdef";
constexpr std::string_view kBase64Url = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// HashPassword does not write this count into its string, so after a change the same password and
// salt give a different hash.
constexpr int kPasswordIterations = 100'000;

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (count > 0 &&
        RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("system random generator failed");
    }
    return bytes;
}

std::string ToHex(std::string_view bytes) {
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        hex.push_back(kHexDigits[b >> 4]);
        hex.push_back(kHexDigits[b & 0x0f]);
    }
    return hex;
}

std::string Pbkdf2(std::string_view password, std::string_view salt) {
    std::array<unsigned char, 32> out{};
    PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                      reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                      kPasswordIterations, EVP_sha256(), static_cast<int>(out.size()), out.data());
    return ToHex(std::string_view(reinterpret_cast<const char*>(out.data()), out.size()));
}

}  // namespace

std::string RandomHex(std::size_t byteCount) { return ToHex(RandomBytes(byteCount)); }

std::uint32_t RandomBelow(std::uint32_t bound) {
    // Bounds 0 and 1 leave 0 as the one answer, and returning here also avoids a remainder by
    // zero.
    if (bound <= 1) return 0;
    // Rejection keeps the draw uniform.
    const std::uint32_t limit = UINT32_MAX - UINT32_MAX % bound;
    // For a bound of 10 the limit is 4294967290, a multiple of 10; the six values from there up
    // are drawn again, as they would favour the remainders 0 to 5.
    for (;;) {
        const std::string bytes = RandomBytes(4);
        std::uint32_t value = 0;
        for (const char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
        if (value < limit) return value % bound;
    }
}

std::string HmacSha256(std::string_view key, std::string_view data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), out.data(), &length);
    return std::string(reinterpret_cast<const char*>(out.data()), length);
}

// Lengths are compared first because CRYPTO_memcmp reads the same number of bytes from both sides.
bool ConstantTimeEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

std::string Base64UrlEncode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : bytes) {
        buffer = (buffer << 8) | static_cast<unsigned char>(c);
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out.push_back(kBase64Url[(buffer >> bits) & 0x3f]);
        }
    }
    // One or two bytes remain unpaired with a full group of six bits and are padded with zero
    // bits, not "=": the single byte 0xff gives 63 and then 48, written "_w".
    if (bits > 0) out.push_back(kBase64Url[(buffer << (6 - bits)) & 0x3f]);
    return out;
}

std::optional<std::string> Base64UrlDecode(std::string_view text) {
    // A remainder of one character carries six bits, too few for a byte, so no encoder output has
    // that length.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string out;
    out.reserve(text.size() * 3 / 4);
    std::uint32_t buffer = 0;
    int bits = 0;
    for (const char c : text) {
        const auto index = kBase64Url.find(c);
        if (index == std::string_view::npos) return std::nullopt;
        buffer = (buffer << 6) | static_cast<std::uint32_t>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    // Leftover bits must be zero, so every token has exactly one spelling.
    if ((buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
    return out;
}

std::string HashPassword(std::string_view password) {
    // The salt enters the derivation as its 32 hex characters, not as the 16 raw bytes, so
    // recomputing the hash needs the text between the dollar signs.
    const std::string salt = RandomHex(16);
    return "pbkdf2-sha256$" + salt + "$" + Pbkdf2(password, salt);
}

}  // namespace Zorvik::Server
