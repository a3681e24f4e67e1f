/*
 * Holds what the login attempts have in common: the request fields, the posting and the handling
 * of the answer. A subclass fills the shared parameters after CreateLoginParams and calls
 * PostLogin; the answer returns through the virtual LoginSuccess or LoginFail, which update the
 * session and the form and run the caller's callbacks. A handler must be owned by a shared_ptr,
 * because the request refers back to it weakly.
 */
#include "account/LoginHandler.h"

#include <nlohmann/json.hpp>

#include "account/LoginSession.h"
#include "analytics/AnalyticsEventsManager.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "net/WSSocketManager.h"

namespace Zorvik::Account {

void from_json(const nlohmann::json& json, LoginResponse& data) {
    // The cast selects the overload for the base type; without it this function would call itself
    // without end.
    from_json(json, static_cast<Core::LoginData&>(data));
}

using Core::PlayerPrefsConstants;

// A missing failure callback is replaced by one that does nothing, because LoginFail calls it
// unchecked and an empty std::function throws.
LoginHandler::LoginHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form,
                           Core::Session& session, LoginCallback onSuccess, LoginCallback onFail)
    : RestAPIHandler(std::move(rest)),
      onLoginFail(onFail ? std::move(onFail) : [](const LoginResponse&) {}),
      form_(form),
      session_(session) {
    // The caller runs before the socket connects, and an answer without a token, such as a request
    // for a code, opens no connection.
    onLoginSuccess = [caller = std::move(onSuccess)](const LoginResponse& data) {
        if (caller) caller(data);
        if (!data.access_token.empty()) Networking::WSSocketManager::Connect.Invoke();
    };
}

// Has to come before a subclass sets its own fields, since it empties the shared dictionary.
void LoginHandler::CreateLoginParams(const std::string& apiName) {
    CreateRestAPIParams(apiName);
    Networking::RequestParameters& params = RestParams();
    if (forceLogin) params.Set("is_force_login", "1");
    params.Set("link_type", form_.linkType);
    params.Set("android_push_token", "");
    Networking::RestApiManager::GenerateDeviceId();
    params.Set("device_id", Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::DeviceId));
}

// If the handler is gone when the answer arrives, the lock fails and the answer is ignored.
void LoginHandler::PostLogin() {
    const std::weak_ptr<LoginHandler> weak = weak_from_this();
    SetCallbacks(
        [weak](const LoginResponse& data) {
            if (const auto self = weak.lock()) self->LoginSuccess(data);
        },
        [weak](const LoginResponse& data) {
            if (const auto self = weak.lock()) self->LoginFail(data);
        });
    Post();
}

// Resends with the fields the handler already has and skips SignIn, so a forced Google login
// doesn't ask for the account again.
void LoginHandler::SendLoginRequest(bool force) {
    forceLogin = force;
    SendPostRequest();
}

void LoginHandler::SignOut() {
    session_.isLoggedIn = false;
    Core::SecuredPlayerPrefs::DeleteKey(PlayerPrefsConstants::IS_FIRST_GAME);
}

void LoginHandler::LoginSuccess(const LoginResponse& data) {
    if (data.responseCode == AlreadyHandledCode) return;
    // No session yet: the code popup is requested through the form, and the login completes with a
    // later verification.
    if (data.responseCode == OtpSentCode) {
        LoginSession::HideOverlay(form_.overlays);
        form_.OnOtpRequested.Invoke();
        onLoginSuccess(data);
        return;
    }
    if (data.access_token.empty()) {
        onLoginSuccess(data);
        return;
    }
    if (form_.isDataSync) {
        // Set before the home page opens, so that the page finds the new account's data.
        session_.loginData = std::make_shared<Core::LoginData>(data);
        if (home) home->OpenHomePage();
        form_.OnDataSyncSuccessful.Invoke();
        form_.isDataSync = false;
        form_.linkType = 0;
    }
    // Comes before the callback, which also connects the socket, so both find the login stored.
    LoginSession::StoreLogin(data, session_);
    Engine::Log::Info("Logged in with login type ",
                      LoginSession::StoredInt(PlayerPrefsConstants::LOGININ_TYPE).value_or(0));
    onLoginSuccess(data);
    session_.OnReady.Invoke();
    if (home) home->OnLoggedIn();
    // Depends on the subclass storing its login type before calling this method. Guest and Google
    // logins leave here and send their own events.
    if (LoginSession::StoredInt(PlayerPrefsConstants::LOGININ_TYPE) !=
        static_cast<int>(Core::LoginType::PhoneNumber))
        return;
    Analytics::AnalyticsEventsManager::TriggerLoginKindEvents(
        Analytics::AnalyticsEventsManager::LoginTypeName(Core::LoginType::PhoneNumber));
    if (form_.isSilentLogin) ReportLogin(Core::LoginType::PhoneNumber, true, {}, SecondsSincePhoneStart());
}

// Example: a request sent at 100.0 and answered at 112.5 gives 12.5 seconds.
float LoginHandler::SecondsSincePhoneStart() const {
    return static_cast<float>(Engine::Time::realtimeSinceStartup()) - form_.phoneStartTime;
}

void LoginHandler::ReportLogin(Core::LoginType type, bool success, const std::string& failure,
                               float phoneLoginSeconds, const std::string& otpVerifiedAt) const {
    Analytics::LoginEventInfo info;
    info.loginType = Analytics::AnalyticsEventsManager::LoginTypeName(type);
    info.successful = success;
    info.phoneLoginSeconds = phoneLoginSeconds;
    info.failureStatus = failure;
    info.otpVerifiedTimestamp = otpVerifiedAt;
    // A verification time is passed just for logins completed with a code, so an empty one means
    // no code was checked.
    info.otpVerified = !otpVerifiedAt.empty();
    info.silentLogin = form_.isSilentLogin;
    info.newNumber = form_.isNewNumber;
    Analytics::AnalyticsEventsManager::TriggerLoginEvent(info);
}

// The refused token is dropped before the callback runs, so the caller already sees the session
// without it.
void LoginHandler::LoginFail(const LoginResponse& data) {
    form_.isSilentLogin = false;
    ForgetRefusedToken();
    onLoginFail(data);
    if (data.responseCode == AccountInUseCode) {
        Analytics::AnalyticsEventsManager::TriggerAccountInUseEvent(true);
        return;
    }
    if (data.responseCode == DataSyncCode) {
        form_.OnDataSyncRequested.Invoke();
        return;
    }
    // A pending data sync stays open so the player can try another code; the two returns above
    // likewise leave it pending.
    if (data.responseCode == WrongOtpCode) return;
    CheckForDataSync();
}

void LoginHandler::ForgetRefusedToken() {
    if (!form_.isDataSync) session_.loginData.reset();
}

void LoginHandler::CheckForDataSync() {
    if (!form_.isDataSync) return;
    if (home) home->OpenHomePage();
    form_.OnDataSyncFailed.Invoke();
    form_.isDataSync = false;
    form_.linkType = 0;
}

}  // namespace Zorvik::Account
