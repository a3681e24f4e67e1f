#pragma once

#include <functional>
#include <memory>
#include <string>

#include "account/HomeLink.h"
#include "account/SignInForm.h"
#include "core/Enums.h"
#include "core/LoginData.h"
#include "core/Session.h"
#include "net/BaseRestAPIHandler.h"
#include "net/ResponseMessage.h"

namespace Zorvik::Account {

// A login answer with its envelope.
struct LoginResponse : Networking::ResponseMessage, Core::LoginData {};

void from_json(const nlohmann::json& json, LoginResponse& data);

// One login attempt against "user/login" or "user/phone/verify". Made per attempt by
// LoginHandlerFactory and kept in the sign-in record's currentLoginHandler, so popups can resend it.
class LoginHandler : public Networking::RestAPIHandler<LoginResponse>,
                     public std::enable_shared_from_this<LoginHandler> {
public:
    using LoginCallback = std::function<void(const LoginResponse&)>;

    static constexpr int AlreadyHandledCode = 217;
    static constexpr int AccountInUseCode = 1004;
    static constexpr int OtpSentCode = 1005;
    static constexpr int WrongOtpCode = 1006;
    static constexpr int DataSyncCode = 1058;

    bool forceLogin = false;
    // Told of each completed login, and opens the home page after a data sync.
    Engine::Ref<HomeLink> home;
    // The caller's success callback, then the socket connect when the answer holds a token.
    LoginCallback onLoginSuccess;
    LoginCallback onLoginFail;

    // Real time since the last phone sign-in request was sent.
    float SecondsSincePhoneStart() const;
    // The "login" analytics event of this attempt; failure empty on success.
    void ReportLogin(Core::LoginType type, bool success, const std::string& failure,
                     float phoneLoginSeconds = 0, const std::string& otpVerifiedAt = {}) const;

    virtual void SignIn() {}
    virtual void SignOut();
    virtual void ForceSignIn() { forceLogin = true; }
    virtual void SignInSilently() {}
    virtual void UserLinkAccount() {}
    virtual void SendLoginRequest(bool force);
    virtual void LoginSuccess(const LoginResponse& data);
    virtual void LoginFail(const LoginResponse& data);

protected:
    LoginHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form, Core::Session& session,
                 LoginCallback onSuccess, LoginCallback onFail);

    // The phone sign-in the request is built from; outlives the handler.
    SignInForm& form_;
    // The session a login answer is stored in; outlives the handler.
    Core::Session& session_;

    // Empties the shared dictionary and adds "methodName" and the fields every login carries.
    void CreateLoginParams(const std::string& apiName);
    // Sends the shared dictionary; the answer comes back through LoginSuccess / LoginFail.
    void PostLogin();
    // A token the server did not take must not go out again in a header or name the user in analytics;
    // a guest who is linking keeps the session that is still theirs.
    void ForgetRefusedToken();

private:
    void CheckForDataSync();
};

}  // namespace Zorvik::Account
