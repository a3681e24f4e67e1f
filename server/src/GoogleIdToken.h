#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace Zorvik::Server {

struct GoogleIdentity {
    std::string subject;
    std::string email;
    std::string name;
};

struct GoogleTokenCheck {
    std::optional<GoogleIdentity> identity;
    std::string error;
};

// Development id tokens are compact JWTs signed with HS256 under a key from the server's settings; the
// claims checked are the ones a real verifier checks: issuer, audience, expiry and subject.
GoogleTokenCheck VerifyGoogleIdToken(std::string_view token, std::string_view key, std::string_view audience,
                                     std::int64_t nowSeconds);
std::string SignGoogleIdToken(const nlohmann::json& claims, std::string_view key);

}  // namespace Zorvik::Server
