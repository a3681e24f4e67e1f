#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/GoogleSignIn.h"
#include "platform/Recorder.h"

namespace Zorvik::Platform {

// Signs in a configured test account at once. Its id token is a compact JWT signed with HS256 under
// the development key the local server checks. Script service "googleSignIn":
// {"outcome": "success" | "cancel" | "fail", "error": text} decides the next sign-in only.
class StandinGoogleSignIn : public GoogleSignIn {
public:
    struct Settings {
        SignInAccount account{"100000000000000000001", "player@example.com", "Test Player", {}};
        std::string signingKey;
        std::string clientId;
        std::int64_t tokenLifetimeSeconds = 3600;
        // Seconds since the epoch; the wall clock when unset.
        std::function<std::int64_t()> now;
    };

    StandinGoogleSignIn(PlatformRecorder* recorder, Settings settings);
    ~StandinGoogleSignIn() override;
    StandinGoogleSignIn(const StandinGoogleSignIn&) = delete;
    StandinGoogleSignIn& operator=(const StandinGoogleSignIn&) = delete;

    void SignIn(std::function<void(const SignInResult&)> done) override;
    void SignOut() override;

    // A token for the account as the settings describe it.
    std::string MakeIdToken() const;
    static std::string Base64Url(const std::string& bytes);

private:
    std::string Script(const nlohmann::json& command);
    void Record(const char* call, nlohmann::json details = nlohmann::json::object());

    PlatformRecorder* recorder_;
    Settings settings_;
    SignInStatus nextStatus_ = SignInStatus::Success;
    std::string nextError_;
};

}  // namespace Zorvik::Platform
