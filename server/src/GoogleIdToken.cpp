/*
 * Checks compact three-part tokens signed with HMAC-SHA256 and also makes them. Verification
 * splits the text at its two dots, decodes the parts, compares the signature and then tests the
 * claims in turn, stopping at the first failure with a message in place of an identity. Signing
 * builds the same layout from given claims, so both directions share one key and one format. No
 * state is kept, and the caller supplies the current time.
 */
#include "GoogleIdToken.h"

#include "Crypto.h"
#include "OutsideJson.h"

namespace Zorvik::Server {

namespace {

constexpr std::size_t kMaxTokenLength = 4096;

GoogleTokenCheck Refuse(std::string error) { return {std::nullopt, std::move(error)}; }

std::optional<nlohmann::json> DecodeJsonPart(std::string_view part) {
    const auto bytes = Base64UrlDecode(part);
    if (!bytes) return std::nullopt;
    // The size limit is the text's own size, so only bad syntax or too much nesting can discard
    // it; a discarded value is not an object and ends as nullopt below.
    auto value = ParseOutsideJson(*bytes, bytes->size());
    if (!value.is_object()) return std::nullopt;
    return value;
}

// The audience may be one string or an array of them; in an array one exact match is enough, and
// entries that are not strings are skipped.
bool AudienceMatches(const nlohmann::json& aud, std::string_view audience) {
    if (aud.is_string()) return aud.get<std::string>() == audience;
    if (!aud.is_array()) return false;
    for (const auto& item : aud) {
        if (item.is_string() && item.get<std::string>() == audience) return true;
    }
    return false;
}

std::string TextClaim(const nlohmann::json& claims, const char* name) {
    const auto it = claims.find(name);
    return it != claims.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

GoogleTokenCheck VerifyGoogleIdToken(std::string_view token, std::string_view key, std::string_view audience,
                                     std::int64_t nowSeconds) {
    if (token.empty() || token.size() > kMaxTokenLength)
        return Refuse("the Google id token is missing or too long");
    const auto firstDot = token.find('.');
    // When there is no first dot, npos is carried over, so the single test below catches both too
    // few and too many dots.
    const auto secondDot = firstDot == std::string_view::npos ? firstDot : token.find('.', firstDot + 1);
    if (secondDot == std::string_view::npos || token.find('.', secondDot + 1) != std::string_view::npos) {
        return Refuse("the Google id token is not a signed token");
    }
    const auto header = DecodeJsonPart(token.substr(0, firstDot));
    const auto claims = DecodeJsonPart(token.substr(firstDot + 1, secondDot - firstDot - 1));
    const auto signature = Base64UrlDecode(token.substr(secondDot + 1));
    if (!header || !claims || !signature) return Refuse("the Google id token cannot be read");
    if (TextClaim(*header, "alg") != "HS256")
        return Refuse("the Google id token uses an unsupported signature");
    // The signature covers the encoded header and claims exactly as received, up to the second
    // dot, so nothing is serialised again before the comparison.
    if (!ConstantTimeEquals(*signature, HmacSha256(key, token.substr(0, secondDot)))) {
        return Refuse("the Google id token's signature is wrong");
    }
    const std::string issuer = TextClaim(*claims, "iss");
    if (issuer != "accounts.google.com" && issuer != "https://accounts.google.com") {
        return Refuse("the Google id token has the wrong issuer");
    }
    if (!claims->contains("aud") || !AudienceMatches((*claims)["aud"], audience)) {
        return Refuse("the Google id token is meant for another client");
    }
    const auto exp = claims->find("exp");
    // A token expiring at exactly nowSeconds is refused: at 1000, exp 1000 fails and 1001 passes.
    // Reading it as double also admits fractional times.
    if (exp == claims->end() || !exp->is_number() || exp->get<double>() <= static_cast<double>(nowSeconds)) {
        return Refuse("the Google id token has expired");
    }
    GoogleIdentity identity{TextClaim(*claims, "sub"), TextClaim(*claims, "email"),
                            TextClaim(*claims, "name")};
    // TextClaim turns a missing or non-text subject into an empty string, which is refused here;
    // email and name may stay empty.
    if (identity.subject.empty() || identity.subject.size() > 255) {
        return Refuse("the Google id token names no account");
    }
    return {std::move(identity), {}};
}

std::string SignGoogleIdToken(const nlohmann::json& claims, std::string_view key) {
    const std::string signingInput =
        Base64UrlEncode(nlohmann::json({{"alg", "HS256"}, {"typ", "JWT"}}).dump()) + "." +
        Base64UrlEncode(claims.dump());
    return signingInput + "." + Base64UrlEncode(HmacSha256(key, signingInput));
}

}  // namespace Zorvik::Server
