/*
 * Answers sign-ins with scripted outcomes and builds the signed id token that a success carries.
 * Script stores the next outcome; SignIn takes it, records it, makes a token if needed and calls
 * done before returning. MakeIdToken joins the encoded header and claims, signs that text with
 * HmacSha256 and encodes the signature through the same Base64Url. Without a script command a
 * sign-in succeeds.
 */
#include "platform/StandinGoogleSignIn.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <array>
#include <chrono>

namespace Zorvik::Platform {

namespace {

constexpr const char* Service = "googleSignIn";

std::string HmacSha256(const std::string& key, const std::string& data) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), digest.data(), &length);
    // The raw digest, 32 bytes for SHA-256, not hex text; length cuts off the rest of the buffer,
    // which is sized for the largest digest.
    return {reinterpret_cast<const char*>(digest.data()), length};
}

std::int64_t WallClock() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

StandinGoogleSignIn::StandinGoogleSignIn(PlatformRecorder* recorder, Settings settings)
    : recorder_(recorder), settings_(std::move(settings)) {
    // Filled in here so that MakeIdToken can call now without a check.
    if (!settings_.now) settings_.now = WallClock;
    if (recorder_)
        recorder_->RegisterScript(Service, [this](const nlohmann::json& command) { return Script(command); });
}

StandinGoogleSignIn::~StandinGoogleSignIn() {
    // A recorder that is no longer current may be gone already.
    if (recorder_ && PlatformRecorder::Current() == recorder_) recorder_->UnregisterScript(Service);
}

std::string StandinGoogleSignIn::Base64Url(const std::string& bytes) {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    std::size_t i = 0;
    // Three bytes become four characters: "Man" gives "TWFu". The test adds 2 to i because size -
    // 2 would wrap around for shorter input.
    for (; i + 2 < bytes.size(); i += 3) {
        // The casts keep bytes from 128 up positive; a signed char would spread its sign bits over
        // the neighbouring groups.
        const unsigned value = (static_cast<unsigned char>(bytes[i]) << 16) |
                               (static_cast<unsigned char>(bytes[i + 1]) << 8) |
                               static_cast<unsigned char>(bytes[i + 2]);
        for (int shift = 18; shift >= 0; shift -= 6) out += Alphabet[(value >> shift) & 63];
    }
    const std::size_t rest = bytes.size() - i;
    // Leftover bytes get only the characters they need, without the "=" padding, which JWT leaves
    // out: "M" gives "TQ" and "Ma" gives "TWE".
    if (rest == 1) {
        const unsigned value = static_cast<unsigned char>(bytes[i]) << 16;
        out += Alphabet[(value >> 18) & 63];
        out += Alphabet[(value >> 12) & 63];
    } else if (rest == 2) {
        const unsigned value =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out += Alphabet[(value >> 18) & 63];
        out += Alphabet[(value >> 12) & 63];
        out += Alphabet[(value >> 6) & 63];
    }
    return out;
}

std::string StandinGoogleSignIn::MakeIdToken() const {
    const std::int64_t now = settings_.now();
    const nlohmann::json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const nlohmann::json claims = {{"iss", "accounts.google.com"},
                                   {"aud", settings_.clientId},
                                   {"sub", settings_.account.userId},
                                   {"email", settings_.account.email},
                                   {"name", settings_.account.displayName},
                                   {"iat", now},
                                   {"exp", now + settings_.tokenLifetimeSeconds}};
    // The signature covers these exact characters, so the same string goes into the token
    // unchanged.
    const std::string signingInput = Base64Url(header.dump()) + "." + Base64Url(claims.dump());
    return signingInput + "." + Base64Url(HmacSha256(settings_.signingKey, signingInput));
}

void StandinGoogleSignIn::SignIn(std::function<void(const SignInResult&)> done) {
    SignInResult result;
    result.status = nextStatus_;
    result.error = nextError_;
    // Reset before done runs, so an outcome scripted from inside done applies to the following
    // sign-in instead of being wiped.
    nextStatus_ = SignInStatus::Success;
    nextError_.clear();
    // Indexed by the status value, so the order has to follow SignInStatus.
    static constexpr const char* Names[] = {"success", "cancel", "fail"};
    Record("SignIn", {{"outcome", Names[static_cast<int>(result.status)]}});
    if (result.status == SignInStatus::Success) {
        result.account = settings_.account;
        // Goes into the result's copy; the account in the settings keeps its own token field.
        result.account.idToken = MakeIdToken();
    }
    if (done) done(result);
}

void StandinGoogleSignIn::SignOut() { Record("SignOut"); }

std::string StandinGoogleSignIn::Script(const nlohmann::json& command) {
    const std::string outcome = command.value("outcome", std::string());
    if (outcome == "success") {
        nextStatus_ = SignInStatus::Success;
    } else if (outcome == "cancel") {
        nextStatus_ = SignInStatus::Cancelled;
    } else if (outcome == "fail") {
        nextStatus_ = SignInStatus::Failed;
        nextError_ = command.value("error", std::string("DEVELOPER_ERROR sign-in failed"));
    } else {
        return "googleSignIn needs \"outcome\": success, cancel or fail";
    }
    return {};
}

void StandinGoogleSignIn::Record(const char* call, nlohmann::json details) {
    if (!recorder_) return;
    details["service"] = Service;
    details["call"] = call;
    recorder_->Record(std::move(details));
}

}  // namespace Zorvik::Platform
