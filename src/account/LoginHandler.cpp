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
    from_json(json, static_cast<Core::LoginData&>(data));
}

using Core::PlayerPrefsConstants;

LoginHandler::LoginHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form,
                           Core::Session& session, LoginCallback onSuccess, LoginCallback onFail)
    : RestAPIHandler(std::move(rest)),
      OnLoginFail(onFail ? std::move(onFail) : [](const LoginResponse&) {}),
      form(form),
      session(session) {
    OnLoginSuccess = [caller = std::move(onSuccess)](const LoginResponse& data) {
        if (caller) caller(data);
        if (!data.access_token.empty()) Networking::WSSocketManager::Connect.Invoke();
    };
}

void LoginHandler::CreateLoginParams(const std::string& apiName) {
    CreateRestAPIParams(apiName);
    Networking::RequestParameters& params = RestParams();
    if (forceLogin) params.Set("is_force_login", "1");
    params.Set("link_type", form.linkType);
    params.Set("android_push_token", "");
    Networking::RestApiManager::GenerateDeviceId();
    params.Set("device_id", Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::DeviceId));
}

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

void LoginHandler::SendLoginRequest(bool force) {
    forceLogin = force;
    SendPostRequest();
}

void LoginHandler::SignOut() {
    session.isLoggedIn = false;
    Core::SecuredPlayerPrefs::DeleteKey(PlayerPrefsConstants::IS_FIRST_GAME);
}

void LoginHandler::LoginSuccess(const LoginResponse& data) {
    if (data.responseCode == AlreadyHandledCode) return;
    if (data.responseCode == OtpSentCode) {
        LoginSession::HideOverlay(form.overlays);
        form.OnOtpRequested.Invoke();
        OnLoginSuccess(data);
        return;
    }
    if (data.access_token.empty()) {
        OnLoginSuccess(data);
        return;
    }
    if (form.isDataSync) {
        session.loginData = std::make_shared<Core::LoginData>(data);
        if (home) home->OpenHomePage();
        form.OnDataSyncSuccessful.Invoke();
        form.isDataSync = false;
        form.linkType = 0;
    }
    LoginSession::StoreLogin(data, session);
    Engine::Log::Info("Logged in with login type ",
                      LoginSession::StoredInt(PlayerPrefsConstants::LOGININ_TYPE).value_or(0));
    OnLoginSuccess(data);
    session.OnReady.Invoke();
    if (home) home->OnLoggedIn();
    if (LoginSession::StoredInt(PlayerPrefsConstants::LOGININ_TYPE) !=
        static_cast<int>(Core::LoginType::PhoneNumber))
        return;
    Analytics::AnalyticsEventsManager::TriggerLoginKindEvents(
        Analytics::AnalyticsEventsManager::LoginTypeName(Core::LoginType::PhoneNumber));
    if (form.isSilentLogin) ReportLogin(Core::LoginType::PhoneNumber, true, {}, SecondsSincePhoneStart());
}

float LoginHandler::SecondsSincePhoneStart() const {
    return static_cast<float>(Engine::Time::realtimeSinceStartup()) - form.phoneStartTime;
}

void LoginHandler::ReportLogin(Core::LoginType type, bool success, const std::string& failure,
                               float phoneLoginSeconds, const std::string& otpVerifiedAt) const {
    Analytics::LoginEventInfo info;
    info.loginType = Analytics::AnalyticsEventsManager::LoginTypeName(type);
    info.successful = success;
    info.phoneLoginSeconds = phoneLoginSeconds;
    info.failureStatus = failure;
    info.otpVerifiedTimestamp = otpVerifiedAt;
    info.otpVerified = !otpVerifiedAt.empty();
    info.silentLogin = form.isSilentLogin;
    info.newNumber = form.isNewNumber;
    Analytics::AnalyticsEventsManager::TriggerLoginEvent(info);
}

void LoginHandler::LoginFail(const LoginResponse& data) {
    form.isSilentLogin = false;
    ForgetRefusedToken();
    OnLoginFail(data);
    if (data.responseCode == AccountInUseCode) {
        Analytics::AnalyticsEventsManager::TriggerAccountInUseEvent(true);
        return;
    }
    if (data.responseCode == DataSyncCode) {
        form.OnDataSyncRequested.Invoke();
        return;
    }
    if (data.responseCode == WrongOtpCode) return;
    CheckForDataSync();
}

void LoginHandler::ForgetRefusedToken() {
    if (!form.isDataSync) session.loginData.reset();
}

void LoginHandler::CheckForDataSync() {
    if (!form.isDataSync) return;
    if (home) home->OpenHomePage();
    form.OnDataSyncFailed.Invoke();
    form.isDataSync = false;
    form.linkType = 0;
}

}  // namespace Zorvik::Account
