#include <cstdint>
#include <string>
#include <string_view>

#include "Crypto.h"
#include "FuzzServer.h"
#include "GoogleIdToken.h"

namespace {

using namespace Zorvik::Server;

constexpr std::string_view Key = "fuzz-google-signing-key";
constexpr std::string_view Audience = "fuzz-client";
constexpr std::int64_t Now = 1'700'000'000;
constexpr std::string_view Header = R"({"alg":"HS256","typ":"JWT"})";

std::string Signed(std::string_view header, std::string_view claims) {
    const std::string signingInput = Base64UrlEncode(header) + "." + Base64UrlEncode(claims);
    return signingInput + "." + Base64UrlEncode(HmacSha256(Key, signingInput));
}

}  // namespace

// Any token is either refused with a reason or names an account. The first byte chooses what the rest
// is: 'c' the claims and 'h' the header of a correctly signed token, anything else the token itself.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string token =
        data[0] == 'c' ? Signed(Header, rest)
        : data[0] == 'h'
            ? Signed(rest, R"({"iss":"accounts.google.com","aud":"fuzz-client","exp":1800000000,"sub":"1"})")
            : std::string(reinterpret_cast<const char*>(data), size);
    const GoogleTokenCheck check = VerifyGoogleIdToken(token, Key, Audience, Now);
    if (!check.identity) {
        Fuzz::Require(!check.error.empty(), "GoogleIdTokenFuzz", "a refused token gave no reason");
        return 0;
    }
    Fuzz::Require(check.error.empty(), "GoogleIdTokenFuzz", "an accepted token came with an error");
    Fuzz::Require(!check.identity->subject.empty() && check.identity->subject.size() <= 255,
                  "GoogleIdTokenFuzz", "an accepted token names no usable account");
    return 0;
}
