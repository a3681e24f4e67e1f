/*
 * Implements the kinds of login attempt, guest, Google, phone number and code verification, and
 * the factory for the first three. Each adds its fields to the common request and posts it. When
 * an answer carries a token, the handler stores its login type before calling
 * LoginHandler::LoginSuccess, which reads that type back to decide which events to send. A phone
 * login can take two handlers: the number request is answered by a demand for a code, and
 * MobileOtpVerifyHandler then brings the token.
 */
#include "account/LoginHandlers.h"

#include <ctime>
#include <iomanip>
#include <sstream>

#include "account/LoginServices.h"
#include "account/LoginSession.h"
#include "analytics/AnalyticsEventsManager.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Log.h"
#include "engine/Time.h"

namespace Zorvik::Account {

using Core::LoginType;
using Core::PlayerPrefsConstants;

namespace {

constexpr const char* LoginApi = "user/login";
constexpr const char* VerifyApi = "user/phone/verify";
// Added when a request is built; the form and the stored MOBILE_NUM keep the number as entered, so
// it must not be added there as well.
constexpr const char* CountryCode = "+91";

// Without a code the field is left out altogether rather than sent empty.
void AddReferralCode(Networking::RequestParameters& params, const SignInForm& form) {
    const std::string& code = form.referCode;
    if (!code.empty()) params.Set("referral_code", code);
}

// LoginHandler::LoginSuccess reads this value, so on success it has to be written before that
// call.
void StoreLoginType(LoginType type) {
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::LOGININ_TYPE, static_cast<int>(type));
}

// A login of this kind succeeded: its own event and "total_players", then "login".
void ReportSignedIn(const LoginHandler& handler, LoginType type) {
    Analytics::AnalyticsEventsManager::TriggerLoginKindEvents(
        Analytics::AnalyticsEventsManager::LoginTypeName(type));
    handler.ReportLogin(type, true, {});
}

// Day, month and year, then the time on a 24-hour clock, in the device's time zone. localtime_r
// fills the caller's own struct instead of a shared buffer.
std::string LocalDateAndTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::ostringstream text;
    text << std::put_time(&local, "%d-%m-%Y %H:%M:%S");
    return text.str();
}

}  // namespace

GuestLoginHandler::GuestLoginHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form,
                                     Core::Session& session, LoginCallback onSuccess, LoginCallback onFail)
    : LoginHandler(std::move(rest), form, session, std::move(onSuccess), std::move(onFail)) {}

void GuestLoginHandler::SendPostRequest() {
    CreateLoginParams(LoginApi);
    RestParams().Set("login_type", static_cast<int>(LoginType::Guest));
    PostLogin();
}

// Without a token there is no login to record or report, so the common handling gets the answer
// alone.
void GuestLoginHandler::LoginSuccess(const LoginResponse& data) {
    if (data.access_token.empty()) {
        LoginHandler::LoginSuccess(data);
        return;
    }
    StoreLoginType(LoginType::Guest);
    LoginHandler::LoginSuccess(data);
    // The common handling sends login events for phone logins alone, so the guest's are sent here.
    ReportSignedIn(*this, LoginType::Guest);
}

GoogleLoginHandler::GoogleLoginHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form,
                                       Core::Session& session, LoginCallback onSuccess, LoginCallback onFail)
    : LoginHandler(std::move(rest), form, session, std::move(onSuccess), std::move(onFail)) {}

// Opens the platform's account choice; the server is asked later, from OnSignInFinished.
void GoogleLoginHandler::SignIn() {
    const std::weak_ptr<LoginHandler> weak = weak_from_this();
    LoginServices::Google().SignIn([weak](const Platform::SignInResult& result) {
        // Casting an expired, null pointer gives null again, so one test covers a handler that no
        // longer exists.
        if (const auto self = std::static_pointer_cast<GoogleLoginHandler>(weak.lock()))
            self->OnSignInFinished(result);
    });
}

// On success the account is remembered and sent to the server. Otherwise no request goes out, and
// a failure answer is made up locally so that the caller's failure callback still runs.
void GoogleLoginHandler::OnSignInFinished(const Platform::SignInResult& result) {
    if (result.status != Platform::SignInStatus::Success) {
        if (result.status == Platform::SignInStatus::Cancelled)
            Engine::Log::Info("Google Login Canceled");
        else
            Engine::Log::Warning("Google sign-in failed: ", result.error);
        // A cancelled choice skips this sign-out; a failed one clears the Google state before the
        // next try.
        if (result.status == Platform::SignInStatus::Failed) LoginServices::Google().SignOut();
        LoginSession::HideOverlay(form_.overlays);
        LoginResponse failure;
        failure.isError = true;
        failure.infoMessage =
            result.status == Platform::SignInStatus::Cancelled ? "Google Login Canceled" : result.error;
        // Calls the base version on purpose: the override would sign out and report the failure a
        // second time.
        LoginHandler::LoginFail(failure);
        ReportLogin(LoginType::Google, false, failure.infoMessage);
        return;
    }
    // Kept in members so that a forced resend can build the request again without another account
    // choice.
    playerName = result.account.displayName;
    playerEmail = result.account.email;
    googleId = result.account.userId;
    tokenId = result.account.idToken;
    // Written before the server has answered; if it refuses the login, LoginFail calls SignOut,
    // which resets this flag and the login type.
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, PlayerPrefsConstants::TRUE);
    StoreLoginType(LoginType::Google);
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::PLAYER_NAME, playerName);
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::PLAYER_EMAIL, playerEmail);
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::GOOGLE_ID, googleId);
    SendPostRequest();
}

void GoogleLoginHandler::SendPostRequest() {
    CreateLoginParams(LoginApi);
    Networking::RequestParameters& params = RestParams();
    params.Set("login_type", "1");
    params.Set("user_name", playerName);
    params.Set("google_id", googleId);
    params.Set("email_id", playerEmail);
    params.Set("id_token", tokenId);
    AddReferralCode(params, form_);
    PostLogin();
}

// Resets the stored type to guest on top of the common sign-out, so the next start doesn't take
// the player for a Google user.
void GoogleLoginHandler::SignOut() {
    LoginHandler::SignOut();
    LoginServices::Google().SignOut();
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, PlayerPrefsConstants::FALSE);
    StoreLoginType(LoginType::Guest);
}

void GoogleLoginHandler::LoginSuccess(const LoginResponse& data) {
    if (data.access_token.empty()) {
        LoginHandler::LoginSuccess(data);
        return;
    }
    // Must precede the base call, which would otherwise read the type of an earlier login and
    // could send phone events.
    StoreLoginType(LoginType::Google);
    LoginHandler::LoginSuccess(data);
    ReportSignedIn(*this, LoginType::Google);
}

void GoogleLoginHandler::LoginFail(const LoginResponse& data) {
    LoginHandler::LoginFail(data);
    // For these two answers the Google account stays signed in, because the same attempt can be
    // sent again after the player decides.
    if (data.responseCode != AccountInUseCode && data.responseCode != DataSyncCode) SignOut();
    ReportLogin(LoginType::Google, false, data.infoMessage);
}

// The number is copied, so a change in the form doesn't alter an attempt already made.
MobileNumberLoginHandler::MobileNumberLoginHandler(Engine::Ref<Networking::RestApiManager> rest,
                                                   SignInForm& form, Core::Session& session,
                                                   LoginCallback onSuccess, LoginCallback onFail)
    : LoginHandler(std::move(rest), form, session, std::move(onSuccess), std::move(onFail)),
      mobileNumber(form.mobileNumber) {}

void MobileNumberLoginHandler::SendPostRequest() {
    // A silent request, also when forced again, carries the stored token in its header, which proves the
    // number's owner.
    if (isSilentLogin == 1)
        session_.loginData = std::make_shared<Core::LoginData>(
            LoginSession::StoredString(PlayerPrefsConstants::USER_ID).value_or(""),
            Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::ACCESS_TOKEN));
    CreateLoginParams(LoginApi);
    Networking::RequestParameters& params = RestParams();
    params.Set("login_type", "3");
    params.Set("phone", CountryCode + mobileNumber);
    params.Set("is_silent_login", isSilentLogin);
    AddReferralCode(params, form_);
    PostLogin();
}

// Marks the request as not silent, so no stored token is put into the session for it.
void MobileNumberLoginHandler::SignIn() {
    isSilentLogin = 0;
    SendPostRequest();
    // Starting point for SecondsSincePhoneStart, so the reported duration includes the wait for
    // the SMS and the typing.
    form_.phoneStartTime = static_cast<float>(Engine::Time::realtimeSinceStartup());
}

// Logs in with the number and token of an earlier session, without asking the player. Both have to
// be stored; if either is missing or empty, the attempt fails locally and no request is sent.
void MobileNumberLoginHandler::SignInSilently() {
    isSilentLogin = 1;
    // A missing key reads as "0", so presence is asked first.
    const bool stored = Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::MOBILE_NUM) &&
                        Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::ACCESS_TOKEN);
    mobileNumber =
        stored ? Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::MOBILE_NUM) : std::string();
    // The form takes over the stored number, so if the server asks for a code after all, the
    // verification goes to the same number.
    form_.mobileNumber = mobileNumber;
    const std::string token =
        stored ? Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::ACCESS_TOKEN) : std::string();
    if (token.empty() || mobileNumber.empty()) {
        LoginResponse failure;
        failure.isError = true;
        failure.infoMessage = "No stored phone session";
        // Goes through the virtual method, so the caller's callback and the failure event follow
        // as they do for a refusal by the server.
        LoginFail(failure);
        return;
    }
    SendPostRequest();
}

// The events of a phone login come from the base method, so none are sent here.
void MobileNumberLoginHandler::LoginSuccess(const LoginResponse& data) {
    if (!data.access_token.empty())
        StoreLoginType(LoginType::PhoneNumber);
    else if (isSilentLogin == 1)
        ForgetRefusedToken();  // asked for a code instead: the stored token proved nothing
    LoginHandler::LoginSuccess(data);
}

void MobileNumberLoginHandler::LoginFail(const LoginResponse& data) {
    LoginHandler::LoginFail(data);
    ReportLogin(LoginType::PhoneNumber, false, data.infoMessage);
}

// Copies the number and the code, because the popup clears the form's code right after
// construction.
MobileOtpVerifyHandler::MobileOtpVerifyHandler(Engine::Ref<Networking::RestApiManager> rest, SignInForm& form,
                                               Core::Session& session, LoginCallback onSuccess,
                                               LoginCallback onFail)
    : LoginHandler(std::move(rest), form, session, std::move(onSuccess), std::move(onFail)),
      mobileNumber(form.mobileNumber),
      mobileOtp(form.otp) {}

void MobileOtpVerifyHandler::SendPostRequest() {
    CreateLoginParams(VerifyApi);
    Networking::RequestParameters& params = RestParams();
    params.Set("phone", CountryCode + mobileNumber);
    params.Set("otp", mobileOtp);
    PostLogin();
}

void MobileOtpVerifyHandler::LoginSuccess(const LoginResponse& data) {
    if (data.access_token.empty()) {
        LoginHandler::LoginSuccess(data);
        return;
    }
    StoreLoginType(LoginType::PhoneNumber);
    // Saved once the server has accepted the code; SignInSilently reads it at a later login.
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::MOBILE_NUM, mobileNumber);
    LoginHandler::LoginSuccess(data);
    // The timestamp is what marks the event as verified by a code.
    ReportLogin(LoginType::PhoneNumber, true, {}, SecondsSincePhoneStart(), LocalDateAndTime());
}

// Wrong codes are reported too, so one sign-in can send several failed events before it succeeds.
void MobileOtpVerifyHandler::LoginFail(const LoginResponse& data) {
    LoginHandler::LoginFail(data);
    ReportLogin(LoginType::PhoneNumber, false, data.infoMessage);
}

// Makes the handler but sends nothing; the caller stores it in the form and starts it. Code
// verification has no case here, as EnterOtpPopup creates that handler itself.
std::shared_ptr<LoginHandler> LoginHandlerFactory::GetLoginHandler(
    Engine::Ref<Networking::RestApiManager> rest, SignInForm& form, Core::Session& session,
    LoginHandler::LoginCallback onLoginSuccess, LoginHandler::LoginCallback onLoginFail,
    LoginType loginType) {
    switch (loginType) {
        case LoginType::Google:
            return std::make_shared<GoogleLoginHandler>(std::move(rest), form, session,
                                                        std::move(onLoginSuccess), std::move(onLoginFail));
        case LoginType::PhoneNumber:
            return std::make_shared<MobileNumberLoginHandler>(
                std::move(rest), form, session, std::move(onLoginSuccess), std::move(onLoginFail));
        case LoginType::Guest:
            return std::make_shared<GuestLoginHandler>(std::move(rest), form, session,
                                                       std::move(onLoginSuccess), std::move(onLoginFail));
        default:
            // A caller that passes a type without a case above must test for null before using the
            // result.
            return nullptr;
    }
}

}  // namespace Zorvik::Account
