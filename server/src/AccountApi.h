/*
 * Declares the handler for account requests, which turns an ApiCall into an ApiResult. The public
 * methods each answer one request, while the private ones share the steps of signing in and of
 * building answers. The object itself holds only a reference to ServerState.
 */
#pragma once

#include "ApiCall.h"
#include "ServerState.h"

namespace Zorvik::Server {

// Sign-in, sign-out and the user's own records.
class AccountApi {
public:
    // The state is not owned and must outlive this object.
    explicit AccountApi(ServerState& state) : state_(state) {}

    ApiResult Config(const ApiCall& call);
    ApiResult Login(const ApiCall& call);
    ApiResult PhoneVerify(const ApiCall& call);
    ApiResult Logout(const ApiCall& call);
    ApiResult MasterData(const ApiCall& call);
    ApiResult HomeScreen(const ApiCall& call);
    ApiResult Update(const ApiCall& call);
    ApiResult Details(const ApiCall& call);
    ApiResult GameHistory(const ApiCall& call);

private:
    // The login parameters after reading, with defaults for those left out.
    struct LoginRequest {
        std::string deviceId;
        std::string pushToken;
        bool force = false;
        int linkType = 0;
        // Kept as text: a login may end the session it names before it finishes.
        std::string headerToken;
    };
    struct Identity {
        LoginType type = LoginType::Guest;
        // The phone number or Google subject; the device id for a guest.
        std::string key;
        // Empty for guest and phone sign-ins; only Google supplies a name and an e-mail address.
        std::string name;
        std::string email;
    };

    LoginRequest ReadLoginRequest(const ApiCall& call) const;
    ApiResult GuestLogin(const LoginRequest& request);
    ApiResult PhoneLogin(const ApiCall& call, const LoginRequest& request);
    ApiResult GoogleLogin(const ApiCall& call, const LoginRequest& request);
    // Expects an identity that has already been checked.
    ApiResult FinishLogin(const LoginRequest& request, const Identity& identity);
    // The pointer is null when no account matches.
    User* FindAccount(const Identity& identity);
    User& CreateAccount(const LoginRequest& request, const Identity& identity);
    std::string IssueToken(const LoginRequest& request, const User& account);

    nlohmann::json PlayerDetail(const User& user) const;
    nlohmann::json UserUpdateData(const User& user) const;
    nlohmann::json PayoutDetails(const User& user) const;
    // Both Apply methods can throw halfway, so they are given a copy of the user.
    bool ApplyProfileFields(const Params& params, User& user) const;
    bool ApplyAccountFields(const Params& params, User& user) const;

    ServerState& state_;
};

// Free function, so it can be used without an AccountApi.
std::string RequirePhone(const Params& params);

}  // namespace Zorvik::Server
