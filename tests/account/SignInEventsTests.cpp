/*
 * Plays whole sign-ins through the main menu's buttons and fields and checks which analytics
 * events they leave, in which order and with which properties. A test scripts the server by
 * endpoint, loads Init and then the main menu, taps its way through and waits for a page, a
 * request or an event. ExpectEvents then filters the recorded log by a set of names and compares
 * what remains with the expected list. Tests that care only about a later step empty the log just
 * before it. SMS messages come from ScriptedSms, which hands them straight to whoever is
 * listening.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "account/LoginScreenController.h"
#include "account/LoginServices.h"
#include "account/SignInFixture.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/InputField.h"
#include "platform/SmsRetriever.h"

namespace Zorvik::Testing {
namespace {

using Core::PlayerPrefsConstants;

constexpr const char* Login = "MainMenu/LoginPage";
constexpr const char* Otp = "MainMenu/EnterOtpPopup/Popup/Panel";
constexpr const char* OtpSentAnswer = R"({"responseCode":1005,"data":{}})";
constexpr const char* WrongCodeAnswer = R"({"responseCode":1006,"responseMessage":"Wrong OTP","data":{}})";
// The bonus of 25.5 comes back as cumulative_deposit in the initial_deposit event of the guest
// test, so the two values belong together.
constexpr const char* UserDataAnswer =
    R"({"responseCode":100001,"data":{"user_details":{"user_id":"42","cash_bonus":25.5}}})";

// One event as the catalogue fixes it: its name and the properties that matter here.
struct Expected {
    std::string name;
    std::vector<std::pair<std::string, std::string>> params;
};

// An SMS retriever the test hands a message to.
class ScriptedSms : public Platform::SmsRetriever {
public:
    void Start(std::function<void(const std::string&)> received) override { received_ = std::move(received); }
    void Stop() override { received_ = nullptr; }
    // Returns false when nobody is listening, which lets a test tell a missing listener from a
    // message that was ignored.
    bool Deliver(const std::string& message) {
        if (!received_) return false;
        // The callback is taken out before it runs, so each Start receives one message, and the
        // callback may call Start or Stop without destroying the function being executed. A
        // moved-from std::function has no specified content, hence the explicit null.
        const auto received = std::move(received_);
        received_ = nullptr;
        received(message);
        return true;
    }

private:
    std::function<void(const std::string&)> received_;
};

// Adds an SMS source and a user-data answer to the sign-in fixture, both in place before a test
// loads its first scene.
class SignInEventsTest : public SignInFixture {
protected:
    SignInEventsTest() {
        Account::LoginServices::SetSms(&sms_);
        server_.ScriptFor("user/master/data", {200, UserDataAnswer});
    }
    // sms_ is destroyed before the base fixture, so the service must let go of it here and not in
    // the base's destructor.
    ~SignInEventsTest() override { Account::LoginServices::SetSms(nullptr); }

    // The recorded events among `names`, in order, against the expected ones.
    void ExpectEvents(const std::set<std::string>& names, const std::vector<Expected>& expected) const {
        // Holds positions in the full log, since Param looks a property up by the event's position
        // there. The joined names serve only as the failure text.
        std::vector<std::size_t> seen;
        std::string sequence;
        for (std::size_t i = 0; i < analytics_.log.sent.size(); ++i) {
            // Events outside the set may come in between and are ignored. One that is in the set
            // but not expected still fails the count, so a wide set also proves that events are
            // absent.
            if (!names.contains(analytics_.log.sent[i].name)) continue;
            seen.push_back(i);
            sequence += analytics_.log.sent[i].name + " ";
        }
        // This has to stop the helper, because the loop below reads seen up to the expected size.
        ASSERT_EQ(seen.size(), expected.size()) << sequence;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(analytics_.log.sent[seen[i]].name, expected[i].name) << sequence;
            // Only the listed properties are compared; an event may carry others.
            for (const auto& [key, value] : expected[i].params)
                EXPECT_EQ(analytics_.log.Param(seen[i], key), value) << expected[i].name << " " << key;
        }
    }
    void Type(const std::string& path, const std::string& text) {
        At(path)->GetComponent<Engine::InputField>()->SetText(text);
    }

    ScriptedSms sms_;
};

// Wider than any one test needs, so that a stray otp_resend in a guest sign-in, for example, is
// noticed.
const std::set<std::string> LoginNames = {
    "login_attempt",  "login",      "guest_login",        "phone_no_login",  "total_players",
    "account_in_use", "otp_resend", "new_phone_no_login", "initial_deposit", "tournament_roaster_screen"};

// A tapped and a stored guest login must leave the same events, apart from the attempt and the
// silent flag.
TEST_F(SignInEventsTest, AGuestSignInReportsTheAttemptTheKindAndTheLogin) {
    struct Case {
        const char* name;
        bool silent;
    };
    for (const Case c : {Case{"guest button", false}, Case{"stored guest", true}}) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        // The constructor scripts this once per test, but the test signs in twice.
        server_.ScriptFor("user/master/data", {200, UserDataAnswer});
        // The logged-in flag and type 4 make the start sign the guest in without a tap.
        if (c.silent) {
            Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, "True");
            Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::LOGININ_TYPE, 4);
        }
        // Emptied before Init loads, so each run is judged from its very first event.
        analytics_.log.sent.clear();
        engine_.Scenes().LoadScene("Init");
        StartMainMenu();
        if (!c.silent) Tap(std::string(Login) + "/GuestLoginButton");
        ASSERT_TRUE(PumpUntil([this] { return Shown("MainMenu/HomeScreen"); }));
        // Events sent after the home screen appears are still to come; a few more frames let them,
        // and any surplus ones, into the log.
        PumpFrames(10);

        std::vector<Expected> expected;
        // An attempt is reported when the player presses a button, so the stored login has none.
        if (!c.silent)
            expected.push_back({"login_attempt", {{"login_type", "guest_login"}, {"new_install", "False"}}});
        const std::string silent = c.silent ? "Yes" : "No";
        expected.insert(expected.end(), {{"account_in_use", {{"is_logout_from_old_device", "No"}}},
                                         {"guest_login", {{"login", "1"}}},
                                         {"total_players", {{"login", "1"}}},
                                         {"login",
                                          {{"login_type", "guest_login"},
                                           {"successful_login", "Yes"},
                                           {"phone_login_success", "0"},
                                           {"login_failure_status", "No Error"},
                                           {"otp_verified_timestamp", "No Time"},
                                           {"is_otp_verified", "No"},
                                           {"is_silent_login", silent}}},
                                         {"tournament_roaster_screen", {}},
                                         {"initial_deposit", {{"cumulative_deposit", "25.5"}}}});
        ExpectEvents(LoginNames, expected);
    }
}

// A phone session needs more than the guest's flag and type: the number, the token and the user id
// are stored too. login_attempt is among the names but not expected, which checks that a silent
// login does not report one.
TEST_F(SignInEventsTest, AStoredPhoneSessionReportsASilentPhoneLogin) {
    AcceptFirstPages();
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, "True");
    Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::LOGININ_TYPE, 3);
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::MOBILE_NUM, "9876543210");
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::ACCESS_TOKEN, "tok-42");
    Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::USER_ID, "42");
    engine_.Scenes().LoadScene("Init");
    StartMainMenu();
    ASSERT_TRUE(PumpUntil([this] { return Shown("MainMenu/HomeScreen"); }));
    ExpectEvents(
        {"login_attempt", "login", "phone_no_login", "total_players", "account_in_use"},
        {{"account_in_use", {{"is_logout_from_old_device", "No"}}},
         {"phone_no_login", {{"login", "1"}}},
         {"total_players", {{"login", "1"}}},
         {"login",
          {{"login_type", "phone_no_login"}, {"successful_login", "Yes"}, {"is_silent_login", "Yes"}}}});
}

TEST_F(SignInEventsTest, TheStartUpCheckReportsItsAnswer) {
    struct Case {
        const char* name;
        std::string answer;
        std::vector<Expected> expected;
    };
    // A version of 99.0.0 turns both notification properties to Yes, while 1.0.0 leaves them at
    // No. A refused check has no version to compare, so it sends first_api alone.
    const Case cases[] = {
        {"passed",
         R"({"responseCode":100001,"data":{"android_build_version":"1.0.0"}})",
         {{"first_api", {{"error_message", "No Error"}, {"is_first_api_success", "Yes"}}},
          {"force_update",
           {{"is_notification_sent", "No"}, {"is_notification_opened", "No"}, {"app_updated_to", "1.0.0"}}}}},
        {"update required",
         R"({"responseCode":100001,"data":{"android_build_version":"99.0.0"}})",
         {{"first_api", {{"is_first_api_success", "Yes"}}},
          {"force_update",
           {{"is_notification_sent", "Yes"},
            {"is_notification_opened", "Yes"},
            {"app_updated_to", "99.0.0"}}}}},
        {"refused",
         R"({"responseCode":500,"responseMessage":"Server down","data":{}})",
         {{"first_api", {{"error_message", "Server down"}, {"is_first_api_success", "No"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        analytics_.log.sent.clear();
        server_.ScriptFor("config/get", {200, c.answer});
        engine_.Scenes().LoadScene("Init");
        StartMainMenu();
        // Checked as soon as they are in: a refused check is tried again a second later.
        PumpUntil([&] {
            // Counts both names together and stops at the expected number: two for an answered
            // check, one for a refused one. ssize is signed like the count, so the comparison does
            // not mix signs. A wait that runs out is reported by ExpectEvents.
            return std::ranges::count_if(analytics_.log.sent, [](const auto& event) {
                       return event.name == "first_api" || event.name == "force_update";
                   }) >= std::ssize(c.expected);
        });
        ExpectEvents({"first_api", "force_update"}, c.expected);
    }
}

TEST_F(SignInEventsTest, APhoneSignInWithAWrongCodeAResendAndTheRightCode) {
    AcceptFirstPages();
    engine_.Scenes().LoadScene("Init");
    StartMainMenu();
    // Drops what the start reported, so the list below begins with the first tap.
    analytics_.log.sent.clear();
    Type(std::string(Login) + "/PhoneField", "9876543210");
    EXPECT_FALSE(analytics_.Indexes("phone_no_input_field").empty()) << "typing the number uses the field";

    server_.ScriptFor("user/login", {200, OtpSentAnswer});
    Tap(std::string(Login) + "/ContinueButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown(Otp); }));

    server_.ScriptFor("user/phone/verify", {200, WrongCodeAnswer});
    Type(std::string(Otp) + "/OtpField", "1111");
    Tap(std::string(Otp) + "/VerifyButton");
    // The request is seen as soon as it arrives. The 30 frames after it, half a second, let the
    // refusal get back to the popup and be reported.
    ASSERT_TRUE(PumpUntil([this] { return RequestsTo("user/phone/verify").size() == 1; }));
    PumpFrames(30);

    // The resend button waits out its minute.
    PumpFrames(61 * 60);
    // A resend goes to user/login like the first request, so that endpoint needs a second answer.
    server_.ScriptFor("user/login", {200, OtpSentAnswer});
    Tap(std::string(Otp) + "/ResendButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown(std::string(Otp) + "/NewOtpPopup"); }))
        << "a resent code shows its note";
    // The note lies within the code panel and is closed by its own button before the next code is
    // entered.
    Tap(std::string(Otp) + "/NewOtpPopup/OkayButton");
    EXPECT_FALSE(Shown(std::string(Otp) + "/NewOtpPopup"));

    server_.ScriptFor("user/phone/verify", {200, TokenAnswer});
    Type(std::string(Otp) + "/OtpField", "1234");
    Tap(std::string(Otp) + "/VerifyButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown("MainMenu/HomeScreen"); }));
    PumpFrames(10);

    // One attempt covers the whole exchange: neither the resend nor the second code reports
    // another. otp_resend comes with No for the first code and Yes for the second, and login comes
    // twice, first with the server's refusal text, then as a success.
    ExpectEvents(
        {"login_attempt", "login", "phone_no_login", "total_players", "account_in_use", "otp_resend"},
        {{"login_attempt", {{"login_type", "phone_no_login"}}},
         {"otp_resend", {{"is_otp_resend", "No"}}},
         {"login",
          {{"login_type", "phone_no_login"},
           {"successful_login", "No"},
           {"login_failure_status", "Wrong OTP"},
           {"is_otp_verified", "No"}}},
         {"otp_resend", {{"is_otp_resend", "Yes"}}},
         {"account_in_use", {{"is_logout_from_old_device", "No"}}},
         {"phone_no_login", {{"login", "1"}}},
         {"total_players", {{"login", "1"}}},
         {"login",
          {{"login_type", "phone_no_login"},
           {"successful_login", "Yes"},
           {"is_otp_verified", "Yes"},
           {"is_silent_login", "No"},
           {"is_new_number", "No"}}}});
    // The time of verification differs from run to run, so the last login is checked only for
    // having one.
    const auto logins = analytics_.Indexes("login");
    EXPECT_NE(analytics_.log.Param(logins.back(), "otp_verified_timestamp"), "No Time");
}

TEST_F(SignInEventsTest, TheSmsCodeFillsTheFieldAndIsVerifiedTwoSecondsLater) {
    AcceptFirstPages();
    engine_.Scenes().LoadScene("Init");
    StartMainMenu();
    Type(std::string(Login) + "/PhoneField", "9876543210");
    server_.ScriptFor("user/login", {200, OtpSentAnswer});
    Tap(std::string(Login) + "/ContinueButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown(Otp); }));

    server_.ScriptFor("user/phone/verify", {200, TokenAnswer});
    // Delivered without a frame in between, and the field is read right after, so the code must be
    // filled in during the callback itself.
    ASSERT_TRUE(sms_.Deliver("<#> 4821 is your one-time code"));
    EXPECT_EQ(At(std::string(Otp) + "/OtpField")->GetComponent<Engine::InputField>()->Text(), "4821");
    // 60 frames are one second, half of the wait before the code is sent by itself.
    PumpFrames(60);
    EXPECT_TRUE(RequestsTo("user/phone/verify").empty()) << "not before the two seconds";
    ASSERT_TRUE(PumpUntil([this] { return RequestsTo("user/phone/verify").size() == 1; }));
    // The closing ampersand makes the match exact: a longer code that begins with 4821 would not
    // pass.
    EXPECT_NE(Fields(RequestsTo("user/phone/verify")[0]).find("otp=4821&"), std::string::npos);
    EXPECT_TRUE(PumpUntil([this] { return Shown("MainMenu/HomeScreen"); }));
}

TEST_F(SignInEventsTest, ANewNumberEmptiesBothNumberFieldsAndIsReported) {
    AcceptFirstPages();
    engine_.Scenes().LoadScene("Init");
    StartMainMenu();
    Type(std::string(Login) + "/PhoneField", "9876543210");
    // The second number field is filled as well, so that its emptying can be seen.
    Type(std::string(Login) + "/PhonePopup/LinkPhoneField", "9123456789");
    server_.ScriptFor("user/login", {200, OtpSentAnswer});
    Tap(std::string(Login) + "/ContinueButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown(Otp); }));
    // Typing has already reported phone_no_input_field. The log is emptied so that the last check
    // sees only what the page's own clearing of the fields would send.
    analytics_.log.sent.clear();

    Tap(std::string(Otp) + "/NewNumberButton");
    PumpFrames(2);
    EXPECT_FALSE(Shown(Otp));
    for (const char* field : {"/PhoneField", "/PhonePopup/LinkPhoneField"})
        EXPECT_EQ(At(std::string(Login) + field)->GetComponent<Engine::InputField>()->Text(), "") << field;
    EXPECT_TRUE(context_.signIn.isNewNumber);
    // The full set of names is used, so this also shows that no login or attempt is reported when
    // the player goes back for another number.
    ExpectEvents(LoginNames, {{"new_phone_no_login", {{"enter_new_phone_no_clicked", "1"}}}});
    EXPECT_TRUE(analytics_.Indexes("phone_no_input_field").empty())
        << "the page emptied them, not the player";
}

TEST_F(SignInEventsTest, RefusedLoginsReportTheirFailure) {
    struct Case {
        const char* name;
        const char* button;
        const char* answer;
        std::vector<Expected> expected;
    };
    // Only the Google row reads this, so it can be set once for both.
    google_.next.status = Platform::SignInStatus::Cancelled;
    // The first row expects no login event: an account in use is reported by account_in_use alone.
    // The second is ended by Google before any request, so it has no server answer.
    const Case cases[] = {
        {"account in use",
         "/GuestLoginButton",
         R"({"responseCode":1004,"responseMessage":"Logged in elsewhere","data":{}})",
         {{"login_attempt", {{"login_type", "guest_login"}}},
          {"account_in_use", {{"is_logout_from_old_device", "Yes"}}}}},
        {"Google cancelled",
         "/GoogleLoginButton",
         nullptr,
         {{"login_attempt", {{"login_type", "gugle_login"}}},
          {"login",
           {{"login_type", "gugle_login"},
            {"successful_login", "No"},
            {"login_failure_status", "Google Login Canceled"}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        engine_.Scenes().LoadScene("Init");
        StartMainMenu();
        analytics_.log.sent.clear();
        // A null answer stands for a sign-in that sends nothing; an answer scripted for it would
        // stay unused.
        if (c.answer) server_.ScriptFor("user/login", {200, c.answer});
        Tap(std::string(Login) + c.button);
        // Waits for the last event of the row. The result is not checked here, since ExpectEvents
        // fails with the recorded sequence if the event did not come.
        PumpUntil([&] { return !analytics_.Indexes(c.expected.back().name).empty(); });
        ExpectEvents(LoginNames, c.expected);
    }
}

// The first pages are not accepted beforehand, so they appear in turn: the terms, the language,
// then the login page. Each tap waits until the next page is shown.
TEST_F(SignInEventsTest, TheFirstPagesReportTheTermsAndTheLanguage) {
    engine_.Scenes().LoadScene("Init");
    StartMainMenu();
    Tap("MainMenu/PrivacyAndTermsScreen/AcceptButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown("MainMenu/LanguagePage/LanguageScreen/ContinueButton"); }));
    // Continue is tapped without choosing a language, so set_lang reports the preselected English.
    Tap("MainMenu/LanguagePage/LanguageScreen/ContinueButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown(std::string(Login) + "/GuestLoginButton"); }));
    ExpectEvents({"terms_and_policy", "set_lang"}, {{"terms_and_policy", {{"terms_and_policy_key", "1"}}},
                                                    {"set_lang", {{"language_name", "English"}}}});
}

}  // namespace
}  // namespace Zorvik::Testing
