/*
 * Declares an asynchronous sign-in whose outcome, account and error text reach the caller together
 * through one callback.
 */
#pragma once

#include <functional>
#include <string>

namespace Zorvik::Platform {

struct SignInAccount {
    std::string userId;
    std::string email;
    std::string displayName;
    std::string idToken;
};

enum class SignInStatus { Success, Cancelled, Failed };

struct SignInResult {
    // Starts as Failed, so a result that was never filled in cannot pass for a success.
    SignInStatus status = SignInStatus::Failed;
    SignInAccount account;
    std::string error;
};

// Sign-in with a Google account.
class GoogleSignIn {
public:
    virtual ~GoogleSignIn() = default;

    virtual void SignIn(std::function<void(const SignInResult&)> done) = 0;
    virtual void SignOut() = 0;
};

}  // namespace Zorvik::Platform
