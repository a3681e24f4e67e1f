/*
 * Checks the ID token verifier with tokens the tests sign themselves, against one shared key,
 * audience and fixed time. A complete set of claims is the base, which the tests alter before or
 * after signing to see what is accepted or refused. The time is passed in as an argument, so
 * expiry does not depend on when the tests run.
 */
#include <gtest/gtest.h>

#include "Crypto.h"
#include "GoogleIdToken.h"

namespace Zorvik::Server {
namespace {

constexpr const char* kKey = "test-google-signing-key";
constexpr const char* kAudience = "test-client";
constexpr std::int64_t kNow = 1'700'000'000;

nlohmann::json Claims() {
    return {{"iss", "https://accounts.google.com"}, {"aud", kAudience}, {"sub", "google-123"},
            {"email", "asha@example.com"},          {"name", "Asha"},   {"exp", kNow + 3600}};
}

TEST(GoogleIdTokenTest, AcceptsAWellSignedTokenAndReadsTheAccount) {
    const GoogleTokenCheck check =
        VerifyGoogleIdToken(SignGoogleIdToken(Claims(), kKey), kKey, kAudience, kNow);
    ASSERT_TRUE(check.identity) << check.error;
    EXPECT_EQ(check.identity->subject, "google-123");
    EXPECT_EQ(check.identity->email, "asha@example.com");
    EXPECT_EQ(check.identity->name, "Asha");
}

TEST(GoogleIdTokenTest, RefusesEveryForgedOrStaleToken) {
    // Changes one claim before signing, so the signature still matches and only that claim can
    // cause the refusal. With `exp` set to kNow, the expiry second itself already counts as
    // expired.
    const auto with = [](const char* key, nlohmann::json value) {
        nlohmann::json claims = Claims();
        claims[key] = std::move(value);
        return SignGoogleIdToken(claims, kKey);
    };
    const std::string good = SignGoogleIdToken(Claims(), kKey);
    nlohmann::json forged = Claims();
    forged["sub"] = "someone-else";
    const std::string unsignedHeader = Base64UrlEncode(R"({"alg":"none","typ":"JWT"})");
    // Cuts out the middle part, between the first and last dot, so the unsigned token carries
    // claims that would otherwise pass.
    const std::string payload = good.substr(good.find('.') + 1, good.rfind('.') - good.find('.') - 1);
    const struct {
        const char* what;
        std::string token;
    } cases[] = {
        {"signed with another key", SignGoogleIdToken(Claims(), "some-other-signing-key")},
        {"payload changed after signing",
         good.substr(0, good.find('.') + 1) + Base64UrlEncode(forged.dump()) + good.substr(good.rfind('.'))},
        {"alg none", unsignedHeader + "." + payload + "."},
        {"other audience", with("aud", "someone-else")},
        {"expired", with("exp", kNow)},
        {"no expiry",
         [] {
             // The claim has to be erased here, since `with` can only replace a value.
             nlohmann::json claims = Claims();
             claims.erase("exp");
             return SignGoogleIdToken(claims, kKey);
         }()},
        {"other issuer", with("iss", "evil.example.com")},
        {"no subject", with("sub", "")},
        {"two parts", good.substr(0, good.rfind('.'))},
        {"not base64", "a.b.c!"},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        const GoogleTokenCheck check = VerifyGoogleIdToken(c.token, kKey, kAudience, kNow);
        EXPECT_FALSE(check.identity) << c.what;
        EXPECT_FALSE(check.error.empty()) << c.what;
    }
}

TEST(GoogleIdTokenTest, AcceptsTheAudienceInAList) {
    nlohmann::json claims = Claims();
    // Two plain strings in braces become a JSON array, not an object.
    claims["aud"] = {"other", kAudience};
    EXPECT_TRUE(VerifyGoogleIdToken(SignGoogleIdToken(claims, kKey), kKey, kAudience, kNow).identity);
}

}  // namespace
}  // namespace Zorvik::Server
