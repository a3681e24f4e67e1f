/*
 * Drives the sign-in handlers end to end against a scripted HTTP server and a fake Google, then
 * checks the code rules, the message parser and the Google token by themselves. The LoginTest
 * fixture loads one scene with the request manager and the popups. A test scripts the server's
 * answer, starts a handler and runs frames until a callback has put the answer into successes_ or
 * failures_; then it compares the request that was sent, the stored login and the socket events.
 * An exchange has to be scripted before the handler starts, and what it leaves behind is read only
 * after the pump.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "account/EnterOtpPopup.h"
#include "account/LoginHandlers.h"
#include "account/LoginServices.h"
#include "account/LoginSession.h"
#include "account/SignInForm.h"
#include "core/PlayerPrefsConstants.h"
#include "core/PlayerSettings.h"
#include "core/SecuredPlayerPrefs.h"
#include "core/Session.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"
#include "platform/StandinGoogleSignIn.h"
#include "scenes/NetworkPopupWiring.h"
#include "support/ScriptedHttpServer.h"
#include "ui/GenericPopup.h"
#include "ui/PageStacker.h"
#include "ui/PopupBuilders.h"

namespace Zorvik::Account {
namespace {

using Core::LoginType;
using Core::PlayerPrefsConstants;
using Reply = Testing::ScriptedHttpServer::Reply;

// The answer that signs a player in. Tests look for its tok-42 and 42 in the store and the
// session, so those values have to change together.
constexpr const char* TokenAnswer =
    R"({"responseCode":100001,"data":{"user_id":"42","user_name":"Guest","access_token":"tok-42","is_new_user":true}})";
// The answer to a phone sign-in once a code is on its way. It holds no token, so it must not count
// as a login.
constexpr const char* OtpSentAnswer = R"({"responseCode":1005,"data":{}})";

// Calls back inside SignIn with whatever next holds, so a test sets the outcome before it starts a
// handler and needs no frames for the Google step. Sign-outs are only counted.
class FakeGoogle : public Platform::GoogleSignIn {
public:
    Platform::SignInResult next;
    int signOuts = 0;

    void SignIn(std::function<void(const Platform::SignInResult&)> done) override { done(next); }
    void SignOut() override { ++signOuts; }
};

// Points the process-wide log, preferences, Google service and socket events at its own members,
// and takes them all back in the destructor so that the next test starts without them. The log is
// declared first and so outlives every other member.
class LoginTest : public testing::Test {
    Engine::Log log_;

protected:
    static constexpr double Dt = 1.0 / 60;

    LoginTest() {
        log_.SetWritesToStderr(false);
        Engine::Log::SetCurrent(&log_);
        Engine::Prefs::SetCurrent(&prefs_);
        Core::SecuredPlayerPrefs::Initialise({"0123456789abcdef", "", {}});
        form_.mobileNumber = "9876543210";
        google_.next.status = Platform::SignInStatus::Success;
        google_.next.account = {"g-7", "a@b.in", "Asha", "id.token.sig"};
        LoginServices::SetGoogle(&google_);
        // These events are static and outlive the fixture. Each callback holds this, so its token
        // is kept and the callback removed in the destructor; otherwise a later test's event would
        // call into a destroyed object.
        connectToken_ = Networking::WSSocketManager::Connect.Add([this] { ++connects_; });
        closeToken_ = Networking::WSSocketManager::Close.Add([this] { ++closes_; });
        otpToken_ = form_.OnOtpRequested.Add([this] { ++otpRequests_; });
        // The builder sets both form_.overlays and restManager_, which the handlers are given, so
        // no handler can be made before LoadScene below has run it.
        engine_.Scenes().RegisterScene("Test", [this](Engine::Scene& scene) {
            form_.overlays = UI::BuildPersistentPopups(scene);
            auto* rest = scene.CreateRoot("RestApiManager")->AddComponent<Networking::RestApiManager>();
            rest->session = &session_;
            restManager_ = Engine::Ref<Networking::RestApiManager>(rest);
            Zorvik::Scenes::ReportRequestErrorsWithPopups(*rest, form_.overlays);
            // Both settings lead to the scripted server, so a request arrives there whichever of
            // the two a handler goes by.
            rest->serverSettings.apiUrl = server_.BaseUrl();
            rest->mobileServerSettings.apiUrl = server_.BaseUrl();
        });
        scene_ = engine_.Scenes().LoadScene("Test");
    }
    ~LoginTest() override {
        LoginServices::SetGoogle(nullptr);
        Networking::WSSocketManager::Connect.Remove(connectToken_);
        Networking::WSSocketManager::Close.Remove(closeToken_);
        form_.OnOtpRequested.Remove(otpToken_);
        // Unloaded here, while all members still exist. successes_ and failures_ are declared
        // after engine_ and would be destroyed before it, yet the handlers' callbacks write to
        // them.
        engine_.Scenes().UnloadAll();
        Engine::Prefs::SetCurrent(nullptr);
        Engine::Log::SetCurrent(nullptr);
    }

    // Frames until `count` answers came; the deadline only keeps a broken exchange from hanging the run.
    void PumpUntilAnswers(std::size_t count) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        // The count covers every answer since the fixture was built, not just the newest: a test's
        // second exchange waits for 2.
        while (Answers() < count && std::chrono::steady_clock::now() < deadline) {
            engine_.Frame(Dt);
            std::this_thread::yield();
        }
        // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
        ASSERT_EQ(Answers(), count) << "the exchange did not finish";
    }
    std::size_t Answers() const { return successes_.size() + failures_.size(); }

    // The handler is also left in the form, because the account-in-use popup is handed the form
    // and not the handler. For a type the factory does not offer, both the form and the caller get
    // null.
    std::shared_ptr<LoginHandler> Handler(LoginType type) {
        auto handler = LoginHandlerFactory::GetLoginHandler(
            restManager_, form_, session_, [this](const LoginResponse& data) { successes_.push_back(data); },
            [this](const LoginResponse& data) { failures_.push_back(data); }, type);
        form_.currentLoginHandler = handler;
        return handler;
    }

    // The login's own fields: the body up to the standard parameters the manager appends.
    static std::string LoginFields(const std::string& request) {
        // The headers end at the first blank line, and the 4 skips its two line breaks.
        const std::string body = request.substr(request.find("\r\n\r\n") + 4);
        // Where session_id= is absent, find gives npos and the whole body comes back, so a failed
        // comparison still shows what was sent.
        return body.substr(0, body.find("session_id="));
    }
    static std::string Stored(std::string_view key) { return Core::SecuredPlayerPrefs::GetString(key); }
    // Read from the store, so expected bodies contain whatever id the code under test has saved
    // there.
    static std::string DeviceId() { return Stored(PlayerPrefsConstants::DeviceId); }

    // Members go in reverse order of declaration: the server, store, form and session stand before
    // engine_ and are therefore still there while it is destroyed.
    Testing::ScriptedHttpServer server_;
    Engine::Prefs prefs_;
    Core::PlayerSettings settings_;
    SignInForm form_;
    Core::Session session_;
    Engine::Engine engine_;
    Engine::Scene* scene_ = nullptr;
    FakeGoogle google_;
    Engine::Ref<Networking::RestApiManager> restManager_;
    std::vector<LoginResponse> successes_;
    std::vector<LoginResponse> failures_;
    int connects_ = 0;
    int closes_ = 0;
    int otpRequests_ = 0;
    Engine::EventToken connectToken_{}, closeToken_{}, otpToken_{};
};

// Compares whole strings, so a field that is added, dropped or moved fails the row, not just a
// wrong value.
TEST_F(LoginTest, EachMethodSendsItsFieldsInOrder) {
    struct Case {
        LoginType type;
        bool force;
        std::string referral;
        std::string fields;  // after link_type, push token and device id
    };
    // %2B is the escaped plus of +91, which goes before the form's ten digits. The two guest rows
    // expect the same fields here, since the force flag belongs to the common part.
    const Case cases[] = {
        {LoginType::Guest, false, "", "login_type=4&"},
        {LoginType::Guest, true, "", "login_type=4&"},
        {LoginType::PhoneNumber, false, "", "login_type=3&phone=%2B919876543210&is_silent_login=0&"},
        {LoginType::PhoneNumber, false, "REF1",
         "login_type=3&phone=%2B919876543210&is_silent_login=0&referral_code=REF1&"},
        {LoginType::Google, false, "",
         "login_type=1&user_name=Asha&google_id=g-7&email_id=a%40b.in&id_token=id.token.sig&"},
    };
    for (const Case& c : cases) {
        server_.Script({200, TokenAnswer});
        form_.referCode = c.referral;
        auto handler = Handler(c.type);
        ASSERT_TRUE(handler);
        // The forced login enters at SendLoginRequest; SignIn is the entry for a normal one, and
        // for Google it asks the account service first.
        if (c.force)
            handler->SendLoginRequest(true);
        else
            handler->SignIn();
        // The sum is taken after the start, so the plus one is right only because the answer
        // arrives in a later frame and not inside SignIn.
        PumpUntilAnswers(successes_.size() + failures_.size() + 1);
        // The force flag comes before everything else: a forced row begins
        // is_force_login=1&link_type=0&, any other row link_type=0&.
        const std::string common = std::string(c.force ? "is_force_login=1&" : "") +
                                   "link_type=0&android_push_token=&device_id=" + DeviceId() + "&";
        EXPECT_EQ(LoginFields(server_.Requests().back()), common + c.fields) << static_cast<int>(c.type);
    }
    EXPECT_TRUE(failures_.empty());
}

// The stored types are the numbers the requests send as login_type, 4 for a guest and 1 for
// Google.
TEST_F(LoginTest, AnswerWithTokenStoresTheSessionAndConnectsTheSocket) {
    const struct {
        LoginType type;
        int storedType;
    } cases[] = {{LoginType::Guest, 4}, {LoginType::Google, 1}};
    for (const auto& c : cases) {
        // Without this the Google row could pass on the token and flag that the guest row stored.
        Core::SecuredPlayerPrefs::DeleteAll();
        // The counter runs on through both rows, so each row checks its own increase.
        const int before = connects_;
        server_.Script({200, TokenAnswer});
        Handler(c.type)->SignIn();
        PumpUntilAnswers(successes_.size() + 1);
        EXPECT_EQ(connects_, before + 1);
        EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::LOGININ_TYPE), c.storedType);
        EXPECT_EQ(Stored(PlayerPrefsConstants::IS_LOGGEDIN), "True");
        EXPECT_EQ(Stored(PlayerPrefsConstants::ACCESS_TOKEN), "tok-42");
        EXPECT_EQ(Stored(PlayerPrefsConstants::USER_ID), "42");
        ASSERT_TRUE(session_.loginData);
        EXPECT_EQ(session_.loginData->access_token, "tok-42");
        EXPECT_TRUE(session_.isLoggedIn);
    }
}

TEST_F(LoginTest, PhoneSignInAsksForTheCodeAndOnlyTheVerificationSignsIn) {
    server_.Script({200, OtpSentAnswer});
    Handler(LoginType::PhoneNumber)->SignIn();
    // The code-sent answer reaches a callback too, hence the wait for 1, but it must neither store
    // a token nor open the socket.
    PumpUntilAnswers(1);
    EXPECT_EQ(otpRequests_, 1);
    EXPECT_EQ(connects_, 0);
    EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::ACCESS_TOKEN));

    form_.otp = "1234";
    // Made directly, since Handler goes through the factory, which picks by login type. The local
    // pointer keeps it until its answer is in.
    auto verify = std::make_shared<MobileOtpVerifyHandler>(
        restManager_, form_, session_, [this](const LoginResponse& data) { successes_.push_back(data); },
        [this](const LoginResponse& data) { failures_.push_back(data); });
    server_.Script({200, TokenAnswer});
    verify->SignIn();
    // The 2 includes the code-sent answer from the first exchange.
    PumpUntilAnswers(2);
    const std::string request = server_.Requests().back();
    EXPECT_NE(request.find("/api/user/phone/verify"), std::string::npos);
    EXPECT_EQ(LoginFields(request),
              "link_type=0&android_push_token=&device_id=" + DeviceId() + "&phone=%2B919876543210&otp=1234&");
    EXPECT_EQ(connects_, 1);
    // The verification request carries no login type, yet the phone's 3 is stored, so the next
    // start knows which silent sign-in to use.
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::LOGININ_TYPE), 3);
    // The number is stored without the +91 that is added for the request.
    EXPECT_EQ(Stored(PlayerPrefsConstants::MOBILE_NUM), "9876543210");
}

TEST_F(LoginTest, SilentPhoneSignInNeedsTheStoredTokenAndSendsIt) {
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::MOBILE_NUM, "9876543210");
    Handler(LoginType::PhoneNumber)->SignInSilently();
    // There is no pump before this check: without a token the handler fails within the call, and
    // no request goes out.
    ASSERT_EQ(failures_.size(), 1u) << "no stored token: the choices are shown";
    EXPECT_EQ(server_.RequestCount(), 0u);

    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::ACCESS_TOKEN, "stored-token");
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::USER_ID, "42");
    server_.Script({200, TokenAnswer});
    Handler(LoginType::PhoneNumber)->SignInSilently();
    // One refusal from above and this success make 2.
    PumpUntilAnswers(2);
    const std::string request = server_.Requests().back();
    // The stored token travels as a header, while the silent flag is a field of the body. The
    // token in the answer then replaces the stored one.
    EXPECT_NE(request.find("access_token: stored-token"), std::string::npos);
    EXPECT_NE(LoginFields(request).find("is_silent_login=1&"), std::string::npos);
    EXPECT_EQ(Stored(PlayerPrefsConstants::ACCESS_TOKEN), "tok-42");
}

TEST_F(LoginTest, GoogleCancelAndFailureSendNothingAndEndTheAttempt) {
    for (const auto status : {Platform::SignInStatus::Cancelled, Platform::SignInStatus::Failed}) {
        google_.next.status = status;
        Handler(LoginType::Google)->SignIn();
    }
    // Both outcomes come back within SignIn because the fake answers at once, so no frames are
    // needed.
    EXPECT_EQ(failures_.size(), 2u);
    EXPECT_EQ(server_.RequestCount(), 0u);
    EXPECT_EQ(google_.signOuts, 1) << "only a failed sign-in signs out of Google";
}

// A Google account stays signed in where the player still has a step to take, as with 1004, which
// leads to the takeover offer tested below. The 1017 row shows the other path: Google is signed
// out and the stored login reset.
TEST_F(LoginTest, GoogleServerFailureSignsOutUnlessTheAnswerNeedsTheUser) {
    const struct {
        int code;
        bool signsOut;
    } cases[] = {{1004, false}, {1058, false}, {1017, true}};
    for (const auto& c : cases) {
        const int before = google_.signOuts;
        // The code is spliced into the JSON, so the first row answers
        // {"responseCode":1004,"responseMessage":"no"}.
        server_.Script({200, R"({"responseCode":)" + std::to_string(c.code) + R"(,"responseMessage":"no"})"});
        Handler(LoginType::Google)->SignIn();
        PumpUntilAnswers(failures_.size() + 1);
        EXPECT_EQ(failures_.back().responseCode, c.code);
        EXPECT_EQ(google_.signOuts - before, c.signsOut ? 1 : 0) << c.code;
        if (c.signsOut) {
            // After the reset the flag is the text False, not a missing key, and the type reads 4,
            // the guest's number.
            EXPECT_EQ(Stored(PlayerPrefsConstants::IS_LOGGEDIN), "False");
            EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::LOGININ_TYPE), 4);
        }
    }
}

TEST_F(LoginTest, LogoutLeavesNoLoginOrTokenAndClosesTheSocket) {
    server_.Script({200, TokenAnswer});
    Handler(LoginType::Guest)->SignIn();
    PumpUntilAnswers(1);
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_USING_CUSTOM_PROFILE_PIC, 1);
    LoginSession::ClearData(settings_, form_, session_);
    // The login's keys must be gone, not merely emptied. The picture flag set above survives, so
    // logging out must not wipe the whole store.
    for (const auto key : {PlayerPrefsConstants::LOGININ_TYPE, PlayerPrefsConstants::IS_LOGGEDIN,
                           PlayerPrefsConstants::ACCESS_TOKEN, PlayerPrefsConstants::USER_ID})
        EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey(key)) << key;
    EXPECT_TRUE(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_USING_CUSTOM_PROFILE_PIC));
    EXPECT_FALSE(session_.loginData);
    EXPECT_FALSE(session_.isLoggedIn);
    EXPECT_EQ(closes_, 1);
}

// An unsupported type gives a null handler, so callers have to test it before use.
TEST_F(LoginTest, FactoryOffersOnlyTheThreeMethods) {
    for (const auto type : {LoginType::None, LoginType::Apple, LoginType::Facebook, LoginType::Email})
        EXPECT_FALSE(Handler(type)) << static_cast<int>(type);
}

TEST_F(LoginTest, ResendTimerCountsTheTimeSpentInTheBackground) {
    form_.otpState = Core::OTPState::PhoneLogin;
    EnterOtpPopup* popup = BuildEnterOtpPopup(*scene_, form_, session_);
    popup->Open();
    // 600 frames of a sixtieth of a second make 10 s, which leaves 50 of the 60.
    for (int i = 0; i < 600; ++i) engine_.Frame(Dt);
    EXPECT_EQ(popup->RemainingResendSeconds(), 50);
    EXPECT_FALSE(popup->resendButton->interactable);
    engine_.SetApplicationPaused(true);
    engine_.Frame(30);
    engine_.SetApplicationPaused(false);
    // 10 s, the 30 s away and 70 frames, about 1.17 s, make 41.17 s. The 18.83 s left show as 19,
    // rounded up. Counting the pause twice would already have ended the wait.
    for (int i = 0; i < 70; ++i) engine_.Frame(Dt);
    EXPECT_EQ(popup->RemainingResendSeconds(), 19) << "the 30 s were counted once";
    for (int i = 0; i < 60 * 20; ++i) engine_.Frame(Dt);
    EXPECT_EQ(popup->RemainingResendSeconds(), 0);
    EXPECT_TRUE(popup->resendButton->interactable);
    // The page stack is reached statically and not through the fixture, so the popup is taken off
    // it before the scene that owns it is unloaded.
    UI::PageStacker::RemovePage(popup);
}

TEST_F(LoginTest, AccountInUseOffersToTakeTheSessionOverWithAForcedLogin) {
    // Two answers are queued and used in order: the refusal for the first login, the token for the
    // forced one.
    server_.Script({200, R"({"responseCode":1004,"responseMessage":"You are logged in on another device"})"});
    server_.Script({200, TokenAnswer});
    auto handler = Handler(LoginType::Guest);
    handler->SignIn();
    PumpUntilAnswers(1);
    ASSERT_EQ(failures_.back().responseCode, 1004);
    // The fixture's failure callback only records, so the test itself opens the popup from the
    // refusal's message.
    LoginSession::ShowAccountInUse(failures_.back().infoMessage, form_, nullptr);
    auto* popup = form_.overlays.popup.Get();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->IsShowing());
    EXPECT_EQ(popup->content->Text(), "You are logged in on another device");

    popup->okayButton->OnClick.Invoke();
    PumpUntilAnswers(2);
    EXPECT_FALSE(popup->IsShowing());
    // rfind with position 0 can match only at the start, so this asks whether the body begins with
    // the force flag.
    EXPECT_EQ(LoginFields(server_.Requests().back()).rfind("is_force_login=1&link_type=0&", 0), 0u);
    EXPECT_EQ(connects_, 1);
}

}  // namespace

namespace {

// The same length can be judged differently by state: 5 is refused for PhoneLogin with a message
// naming 4 digits, and for WalletEmailVerify with one naming 6.
TEST(OtpRulesTest, CodeLengthRulesPerState) {
    using Core::OTPState;
    const struct {
        std::size_t length;
        OTPState state;
        const char* message;  // null: valid
    } cases[] = {
        {0, OTPState::PhoneLogin, "OTP can not be empty"},
        {3, OTPState::PhoneLogin, "OTP has to be 4 digits"},
        {4, OTPState::PhoneLogin, nullptr},
        {5, OTPState::PhoneLogin, "OTP has to be 4 digits"},
        {4, OTPState::None, nullptr},
        {2, OTPState::WalletEmailVerify, "OTP has to be 4 digits"},
        {5, OTPState::WalletEmailVerify, "OTP has to be 6 digits"},
        {6, OTPState::WalletEmailVerify, nullptr},
        {7, OTPState::WalletEmailVerify, nullptr},
    };
    for (const auto& c : cases) {
        const auto error = EnterOtpPopup::ValidateOTP(c.length, c.state);
        // No error means a valid length. value_or turns a missing error into the text valid, so
        // the comparison fails readably and an empty optional is not read.
        if (c.message)
            EXPECT_EQ(error.value_or("valid"), c.message) << c.length;
        else
            EXPECT_FALSE(error) << c.length;
    }
}

// The parser returns the four digits themselves, and an empty string when no run is long enough,
// as with 12. The timer text pads to two digits, so 5 becomes 05.
TEST(OtpRulesTest, CodeFromMessageAndTimerText) {
    EXPECT_EQ(EnterOtpPopup::CodeFromMessage("Your code is 5874. Do not share it."), "5874");
    EXPECT_EQ(EnterOtpPopup::CodeFromMessage("no digits here, 12 only"), "");
    EXPECT_EQ(ResendCountdown::Text(5), "in 05 sec");
    EXPECT_EQ(ResendCountdown::Text(60), "in 60 sec");
}

}  // namespace
}  // namespace Zorvik::Account

namespace Zorvik::Platform {
namespace {

TEST(StandinGoogleSignInTest, TokenCarriesTheClaimsTheServerChecks) {
    // One to four input bytes cover each remainder of three and show that no padding is written: f
    // gives Zg, not Zg==. The last row needs the URL alphabet, where standard Base64 would put
    // slashes for the underscores.
    const struct {
        const char* in;
        const char* out;
    } vectors[] = {{"", ""},        {"f", "Zg"},        {"fo", "Zm8"},
                   {"foo", "Zm9v"}, {"foob", "Zm9vYg"}, {"\xff\xfe", "__4"}};
    for (const auto& v : vectors) EXPECT_EQ(StandinGoogleSignIn::Base64Url(v.in), v.out);

    PlatformRecorder recorder;
    StandinGoogleSignIn::Settings settings;
    settings.signingKey = "k";
    settings.clientId = "client";
    // A fixed clock makes the issue time 1000 and the expiry 1000 plus the lifetime, so the claims
    // can be compared exactly.
    settings.now = [] { return std::int64_t{1000}; };
    StandinGoogleSignIn google(&recorder, settings);
    const std::string token = google.MakeIdToken();
    const auto first = token.find('.');
    const auto second = token.find('.', first + 1);
    ASSERT_NE(second, std::string::npos);
    // nlohmann's default object sorts its keys, so the dumped text does not depend on the order
    // written here.
    const nlohmann::json claims = {{"iss", "accounts.google.com"},
                                   {"aud", "client"},
                                   {"sub", settings.account.userId},
                                   {"email", settings.account.email},
                                   {"name", settings.account.displayName},
                                   {"iat", 1000},
                                   {"exp", 1000 + settings.tokenLifetimeSeconds}};
    // The claims are the middle of three parts separated by dots; the signature after the second
    // dot is not compared.
    EXPECT_EQ(token.substr(first + 1, second - first - 1), StandinGoogleSignIn::Base64Url(claims.dump()));

    // Script returns an error text, empty when the script was accepted. The scripted outcome
    // serves one sign-in: the first of the two below is cancelled and the second succeeds.
    EXPECT_EQ(recorder.Script({{"service", "googleSignIn"}, {"outcome", "cancel"}}), "");
    std::vector<SignInStatus> seen;
    for (int i = 0; i < 2; ++i) google.SignIn([&](const SignInResult& r) { seen.push_back(r.status); });
    EXPECT_EQ(seen, (std::vector<SignInStatus>{SignInStatus::Cancelled, SignInStatus::Success}));
    EXPECT_NE(recorder.Script({{"service", "googleSignIn"}, {"outcome", "maybe"}}), "");
}

}  // namespace
}  // namespace Zorvik::Platform
