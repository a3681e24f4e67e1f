/*
 * Declares the sign-in handlers and the factory that picks one by login type and returns it as a
 * pointer to the base class. They are built from the same arguments: the request manager, the
 * shared form and session, and a pair of callbacks for the outcome. A caller starts one through
 * SignIn or SignInSilently without knowing which it holds; the guest and code handlers go straight
 * to SendPostRequest, while the Google and phone handlers define SignIn themselves.
 */
#pragma once

#include <memory>
#include <string>

#include "account/LoginHandler.h"
#include "platform/GoogleSignIn.h"

namespace Zorvik::Account {

class GuestLoginHandler : public LoginHandler {
public:
    GuestLoginHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form, Core::Session& session,
                      LoginCallback onSuccess, LoginCallback onFail);

    void SendPostRequest() override;
    void SignIn() override { SendPostRequest(); }
    void SignInSilently() override { SendPostRequest(); }
    // A refused guest sign-in has no handling of its own here and falls to the base class.
    void LoginSuccess(const LoginResponse& data) override;
};

class GoogleLoginHandler : public LoginHandler {
public:
    GoogleLoginHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form, Core::Session& session,
                       LoginCallback onSuccess, LoginCallback onFail);

    std::string googleId;
    std::string playerEmail;
    std::string playerName;
    // Proves the account to the server; sent, never logged or stored.
    std::string tokenId;

    void SendPostRequest() override;
    void SignIn() override;
    // Silent renewal and account linking both run SignIn, so a change there reaches all three
    // entries.
    void SignInSilently() override { SignIn(); }
    void UserLinkAccount() override { SignIn(); }
    void SignOut() override;
    void LoginSuccess(const LoginResponse& data) override;
    void LoginFail(const LoginResponse& data) override;

private:
    // Takes the platform's result, not the server's LoginResponse, which goes to LoginSuccess or
    // LoginFail.
    void OnSignInFinished(const Platform::SignInResult& result);
};

class MobileNumberLoginHandler : public LoginHandler {
public:
    MobileNumberLoginHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form,
                             Core::Session& session, LoginCallback onSuccess, LoginCallback onFail);

    int isSilentLogin = 0;
    std::string mobileNumber;

    void SendPostRequest() override;
    void SignIn() override;
    // Only with a stored token: the server renews a phone session for its own token only.
    void SignInSilently() override;
    void LoginSuccess(const LoginResponse& data) override;
    void LoginFail(const LoginResponse& data) override;
};

class MobileOtpVerifyHandler : public LoginHandler {
public:
    MobileOtpVerifyHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form,
                           Core::Session& session, LoginCallback onSuccess, LoginCallback onFail);

    std::string mobileNumber;
    // Text rather than a number, so a leading zero survives: "0427" stays four characters.
    std::string mobileOtp;

    void SendPostRequest() override;
    void SignIn() override { SendPostRequest(); }
    void LoginSuccess(const LoginResponse& data) override;
    void LoginFail(const LoginResponse& data) override;
};

// The returned pointer carries ownership. RequestLogin parks it in the form, because its local
// copy ends with the call.
class LoginHandlerFactory {
public:
    // Null for a login type this client does not offer.
    static std::shared_ptr<LoginHandler> GetLoginHandler(Engine::Ref<Networking::RestApiManager> rest,
                                                         SignInForm& form, Core::Session& session,
                                                         LoginHandler::LoginCallback onLoginSuccess,
                                                         LoginHandler::LoginCallback onLoginFail,
                                                         Core::LoginType loginType);
};

}  // namespace Zorvik::Account
