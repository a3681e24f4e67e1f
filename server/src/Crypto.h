#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Zorvik::Server {

// Secrets (tokens, one-time codes, salts) come from the system's CSPRNG, never from the game's seeded
// generator.
std::string RandomHex(std::size_t byteCount);
std::uint32_t RandomBelow(std::uint32_t bound);

std::string HmacSha256(std::string_view key, std::string_view data);
bool ConstantTimeEquals(std::string_view a, std::string_view b);

std::string Base64UrlEncode(std::string_view bytes);
std::optional<std::string> Base64UrlDecode(std::string_view text);

// Salted PBKDF2; the clear password is never kept.
std::string HashPassword(std::string_view password);

}  // namespace Zorvik::Server
