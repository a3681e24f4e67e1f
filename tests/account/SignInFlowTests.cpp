/*
 * Drives sign-in, account linking and sign-out through the built scenes, and judges them by the
 * requests the scripted server received, the objects on screen and the stored keys. Stored keys
 * and the replies for start-up go in before the main menu loads, because its silent sign-in reads
 * the keys and uses up replies while it starts. Table-driven tests run their cases in one fixture:
 * FreshInstall clears scenes, keys and session between them, but the server's request log and the
 * connect and close counters keep growing. Cases therefore compare against counts taken beforehand
 * or reset the counter. A request without a scripted reply gets the fixture's default, a
 * successful sign-in as user 42 with token "tok-42".
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "account/LoginManager.h"
#include "account/LoginScreenController.h"
#include "account/LogoutPanel.h"
#include "account/SignInFixture.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/InputField.h"
#include "net/WSSocketManager.h"
#include "ui/GenericPopup.h"

namespace Zorvik::Testing {
namespace {

using Account::LoginHandler;
using Core::LoginType;
using Core::PlayerPrefsConstants;
using Reply = ScriptedHttpServer::Reply;

constexpr const char* Login = "MainMenu/LoginPage";
// The popup's holder and the popup inside it share a name, so the path repeats it. Shown must be
// asked about the inner object, and the buttons sit under its Panel.
constexpr const char* AccountInUse = "MainMenu/AccountInUsePopup/AccountInUsePopup";
constexpr const char* DataSync = "MainMenu/DataSyncPopup/DataSyncPopup";
constexpr const char* Otp = "MainMenu/EnterOtpPopup/Popup";
// Response code 1004 makes a login open the account-in-use popup instead of signing in.
constexpr const char* InUseAnswer =
    R"({"responseCode":1004,"responseMessage":"Logged in elsewhere","data":{}})";
// Response code 1058 opens the data-sync popup, whether it answers a Google link on user/login or
// a code check on user/phone/verify.
constexpr const char* DataSyncAnswer =
    R"({"responseCode":1058,"responseMessage":"Guest data present","data":{}})";
// Response code 1005 on user/login moves a phone sign-in on to the code popup, so the sign-in is
// completed by a second request, to user/phone/verify.
constexpr const char* OtpSentAnswer = R"({"responseCode":1005,"data":{}})";

using SignInFlowTest = SignInFixture;

// A silent sign-in needs IS_LOGGEDIN to be "True" and a login type that can be resumed: guest (4)
// on its own, phone (3) only with a stored token. Everything else in the table must end at the
// login page's choices without a login request.
TEST_F(SignInFlowTest, StoredKeysChooseBetweenSilentSignInAndTheChoices) {
    struct Case {
        const char* name;
        std::optional<std::string> loggedIn;
        std::optional<int> loginType;
        bool storedToken;
        // Empty: no sign-in is tried and the choices show.
        std::string silentFields;
    };
    // The phone field is the stored ten digits with +91 in front, URL-encoded: "9876543210" is
    // sent as "%2B919876543210". Type 5 comes with a token, so that a missing token cannot be what
    // stops it.
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, false, ""},
        {"signed out", "False", 4, false, ""},
        {"no login type", "True", std::nullopt, false, ""},
        {"guest", "True", 4, false, "login_type=4&"},
        {"phone without token", "True", 3, false, ""},
        {"phone with token", "True", 3, true, "login_type=3&phone=%2B919876543210&is_silent_login=1&"},
        {"type without handler", "True", 5, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        if (c.loggedIn) Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, *c.loggedIn);
        if (c.loginType) Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::LOGININ_TYPE, *c.loginType);
        // Stored in every case, so the two phone cases differ in their token and user id and not
        // in the number.
        Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::MOBILE_NUM, "9876543210");
        if (c.storedToken) {
            Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::ACCESS_TOKEN, "stored-token");
            Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::USER_ID, "42");
        }
        // The log still holds the logins of earlier cases, so only growth past this count belongs
        // to this one.
        const std::size_t before = RequestsTo("user/login").size();
        // FreshInstall unloaded everything. "Init" has to come first because its builder puts the
        // popups and the REST client into the context that the main menu is built with.
        engine_.Scenes().LoadScene("Init");
        StartMainMenu();
        if (c.silentFields.empty()) {
            EXPECT_TRUE(PumpUntil([this] { return Shown(std::string(Login) + "/GuestLoginButton"); }));
            // A login sent by mistake would arrive late, so a further 60 frames pass before the
            // count is checked for no change.
            PumpFrames(60);
            EXPECT_EQ(RequestsTo("user/login").size(), before);
            continue;
        }
        // The result is not checked here because the exact count below fails on a timeout too. The
        // extra frames let a duplicate login show up in that count.
        PumpUntil([&] { return RequestsTo("user/login").size() > before; });
        PumpFrames(60);
        const auto logins = RequestsTo("user/login");
        ASSERT_EQ(logins.size(), before + 1);
        EXPECT_NE(Fields(logins.back()).find(c.silentFields), std::string::npos) << Fields(logins.back());
        // Of the cases that get this far only the phone one has a stored token. It must travel as
        // a request header, beside the fields in the body.
        if (c.storedToken) {
            EXPECT_NE(logins.back().find("access_token: stored-token"), std::string::npos);
        }
        EXPECT_TRUE(PumpUntil([this] { return Shown("MainMenu/HomeScreen"); }));
    }
}

// Once a silent phone sign-in ends in anything but a session, the stored token must not go out
// with later requests, whether the player then picks guest or enters a code.
TEST_F(SignInFlowTest, ASilentPhoneSignInThatDoesNotSignInForgetsTheStoredToken) {
    const struct {
        const char* name;
        const char* answer;
        const char* next;  // the request the player makes next
    } cases[] = {
        {"refused", R"({"responseCode":202,"responseMessage":"Session expired","data":{}})", "user/login"},
        {"a code asked for", OtpSentAnswer, "user/phone/verify"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, "True");
        Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::LOGININ_TYPE, 3);
        Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::MOBILE_NUM, "9876543210");
        Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::ACCESS_TOKEN, "stored-token");
        Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::USER_ID, "42");
        // Meant for the silent login alone. The player's next request is not scripted and gets the
        // default reply, which is what leads to the home screen at the end.
        server_.ScriptFor("user/login", {200, c.answer});
        const std::size_t before = server_.RequestCount();
        engine_.Scenes().LoadScene("Init");
        StartMainMenu();
        // The first new request is the start-up check and the second is the silent login. The
        // player's own request below is then the third.
        ASSERT_TRUE(PumpUntil([&] { return server_.RequestCount() >= before + 2; }));
        // Proves that the token was in use at first; without this, its absence from the next
        // request would show nothing.
        ASSERT_NE(server_.Requests().back().find("access_token: stored-token"), std::string::npos);

        // Both sides would be plain character pointers without the std::string, and the comparison
        // would be of addresses instead of text.
        if (std::string(c.next) == "user/login") {
            Tap(std::string(Login) + "/GuestLoginButton");
        } else {
            ASSERT_TRUE(PumpUntil([this] { return Shown(std::string(Otp) + "/Panel/OtpField"); }));
            At(std::string(Otp) + "/Panel/OtpField")->GetComponent<Engine::InputField>()->SetText("1234");
            Tap(std::string(Otp) + "/Panel/VerifyButton");
        }
        ASSERT_TRUE(PumpUntil([&] { return server_.RequestCount() >= before + 3; }));
        const std::string next = server_.Requests().back();
        EXPECT_NE(RequestLine(next).find(c.next), std::string::npos) << RequestLine(next);
        // Searches the whole request, so the old token may be neither in a header nor in the body.
        EXPECT_EQ(next.find("stored-token"), std::string::npos) << next;
        EXPECT_TRUE(PumpUntil([this] { return Shown("MainMenu/HomeScreen"); }));
    }
}

TEST_F(SignInFlowTest, ThePhoneAndCodeFieldsTakeDigitsOnly) {
    // Typed as the player does: a tap on the field, then one character a frame.
    const auto type = [this](const std::string& path, const std::string& text) {
        const Engine::Vec2 centre = At(path)->ScreenRect().Center();
        // Press and release each get a frame of their own, so the field sees a complete tap and
        // takes the focus before any text arrives.
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Down, centre, {}});
        PumpFrames(1);
        engine_.GetInput().QueuePointer({Engine::PointerEvent::Type::Up, centre, {}});
        PumpFrames(1);
        for (const char ch : text) {
            engine_.GetInput().QueueText(std::string(1, ch));
            PumpFrames(1);
        }
        return At(path)->GetComponent<Engine::InputField>()->Text();
    };
    // The fixture's constructor has already loaded "Init" with a clean session, so a single run
    // needs no FreshInstall.
    AcceptFirstPages();
    StartMainMenu();
    const std::string phone = std::string(Login) + "/PhoneField";
    ASSERT_TRUE(PumpUntil([&] { return Shown(phone); }));
    // Ten characters are typed but only nine are digits. If the minus sign were kept, the text
    // would have the length of a full number, and the button check below would no longer test a
    // short one.
    EXPECT_EQ(type(phone, "-123456789"), "123456789");
    EXPECT_FALSE(At(std::string(Login) + "/ContinueButton")->GetComponent<Engine::Button>()->interactable)
        << "nine digits are no number";

    // Typing adds to what the field holds, so the nine digits have to go before the full number is
    // entered.
    At(phone)->GetComponent<Engine::InputField>()->SetText("");
    type(phone, "9876543210");
    server_.ScriptFor("user/login", {200, OtpSentAnswer});
    Tap(std::string(Login) + "/ContinueButton");
    const std::string code = std::string(Otp) + "/Panel/OtpField";
    ASSERT_TRUE(PumpUntil([&] { return Shown(code); }));
    EXPECT_EQ(type(code, "-123"), "123");
    // Tap requires the button to be interactable, so three digits do not disable it. The short
    // code is turned down on the press, and no request may follow.
    Tap(std::string(Otp) + "/Panel/VerifyButton");
    PumpFrames(30);
    EXPECT_TRUE(RequestsTo("user/phone/verify").empty()) << "three digits are no code";
}

// The popup's logout button repeats the refused login with the force flag set, and must do so the
// same way for a login made at start-up and for one the player tapped.
TEST_F(SignInFlowTest, AccountInUseTakesTheSessionOverWithTheSameLoginForced) {
    const struct {
        const char* name;
        bool silent;
    } starts[] = {{"silent guest", true}, {"guest button", false}};
    for (const auto& start : starts) {
        SCOPED_TRACE(start.name);
        FreshInstall();
        if (start.silent) {
            Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::IS_LOGGEDIN, "True");
            Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::LOGININ_TYPE, 4);
        }
        // Replies are used in order: this one answers the start-up check, and the next is for the
        // silent guest login that follows by itself.
        server_.Script({200, OkAnswer});
        if (start.silent) server_.Script({200, InUseAnswer});
        engine_.Scenes().LoadScene("Init");
        StartMainMenu();
        if (!start.silent) {
            // Queued only after the start-up requests have been answered, so that the tapped login
            // is the one to receive it.
            server_.Script({200, InUseAnswer});
            Tap(std::string(Login) + "/GuestLoginButton");
        }
        // A failed assertion inside Tap ends only Tap, so this wait is what stops the test when
        // the popup does not come.
        ASSERT_TRUE(PumpUntil([this] { return Shown(AccountInUse); }));
        const std::size_t logins = RequestsTo("user/login").size();
        EXPECT_EQ(connects_, 0) << "no socket for a refused login";

        engine_.GetInput().QueueKey(Engine::Key::Back);
        PumpFrames(2);
        EXPECT_TRUE(Shown(AccountInUse)) << "the back key leaves the choice open";

        Tap(std::string(AccountInUse) + "/Panel/LogoutButton");
        ASSERT_TRUE(PumpUntil([&] { return RequestsTo("user/login").size() == logins + 1; }));
        // A find from the end limited to position 0 matches only at the very start, so the body
        // must begin with these fields. A link type of 0 marks a plain login, unlike the 1 sent
        // when a guest is being linked.
        EXPECT_EQ(Fields(RequestsTo("user/login").back()).rfind("is_force_login=1&link_type=0&", 0), 0u);
        EXPECT_NE(Fields(RequestsTo("user/login").back()).find("login_type=4&"), std::string::npos);
        EXPECT_TRUE(PumpUntil([this] { return Shown("MainMenu/HomeScreen"); }));
        EXPECT_FALSE(Shown(AccountInUse));
        EXPECT_EQ(Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::ACCESS_TOKEN), "tok-42");
        // The successful takeover raised Connect, and FreshInstall leaves the counter alone.
        // Without the reset the next case would fail its check for no socket.
        connects_ = 0;
    }
}

// Linking an account that already has data leaves the choice to the player: switching repeats the
// linking request with force, while closing the popup sends nothing and drops the link state.
TEST_F(SignInFlowTest, DataSyncEitherSwitchesToTheLinkedAccountOrKeepsTheGuest) {
    struct Case {
        const char* name;
        LoginType method;
        bool switchAccount;
    };
    const Case cases[] = {{"Google, switch", LoginType::Google, true},
                          {"Google, stay guest", LoginType::Google, false},
                          {"phone, switch", LoginType::PhoneNumber, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        ASSERT_TRUE(StartAsGuest());

        // Google meets the data conflict directly on user/login. A phone link first gets the code
        // popup here and meets the conflict on user/phone/verify.
        server_.ScriptFor("user/login",
                          {200, c.method == LoginType::Google ? DataSyncAnswer : OtpSentAnswer});
        ASSERT_NE(LoginPage(), nullptr);
        LoginPage()->StartLinking(c.method);
        if (c.method == LoginType::PhoneNumber) {
            ASSERT_TRUE(Shown(std::string(Login) + "/PhonePopup"));
            // The page is now linking an existing guest, so signing in as a guest must not be on
            // offer.
            EXPECT_FALSE(Shown(std::string(Login) + "/GuestLoginButton"));
            At(std::string(Login) + "/PhonePopup/LinkPhoneField")
                ->GetComponent<Engine::InputField>()
                ->SetText("9876543210");
            Tap(std::string(Login) + "/PhonePopup/PhoneLoginButton");
            ASSERT_TRUE(PumpUntil([this] { return Shown(Otp); }));
            server_.ScriptFor("user/phone/verify", {200, DataSyncAnswer});
            At(std::string(Otp) + "/Panel/OtpField")->GetComponent<Engine::InputField>()->SetText("1234");
            Tap(std::string(Otp) + "/Panel/VerifyButton");
        }
        ASSERT_TRUE(PumpUntil([this] { return Shown(DataSync); }));
        // The request that met the conflict is also the one that is repeated on a switch, so the
        // same path serves both checks.
        const std::string path = c.method == LoginType::Google ? "user/login" : "user/phone/verify";
        const auto linking = RequestsTo(path);
        EXPECT_NE(linking.back().find("access_token: tok-42"), std::string::npos)
            << "the guest's token links it";
        EXPECT_TRUE(context_.signIn.isDataSync);

        // Staying a guest must leave nothing of the link behind, otherwise a later login could
        // still go out as a link.
        if (!c.switchAccount) {
            Tap(std::string(DataSync) + "/Panel/CloseButton");
            PumpFrames(30);
            EXPECT_EQ(RequestsTo(path).size(), linking.size());
            EXPECT_FALSE(context_.signIn.isDataSync);
            EXPECT_EQ(context_.signIn.linkType, 0);
            EXPECT_TRUE(Shown("MainMenu/HomeScreen"));
            continue;
        }
        server_.ScriptFor(
            path, {200, R"({"responseCode":100001,"data":{"user_id":"77","access_token":"tok-77"}})"});
        Tap(std::string(DataSync) + "/Panel/LogoutButton");
        ASSERT_TRUE(PumpUntil([&] { return RequestsTo(path).size() == linking.size() + 1; }));
        EXPECT_EQ(Fields(RequestsTo(path).back()).rfind("is_force_login=1&link_type=1&", 0), 0u);
        // The request is logged before its answer is handled. The flag clears on success, so
        // waiting for it keeps the key checks below from reading the guest's old values.
        ASSERT_TRUE(PumpUntil([this] { return !context_.signIn.isDataSync; }));
        EXPECT_EQ(context_.signIn.linkType, 0);
        EXPECT_EQ(Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::ACCESS_TOKEN), "tok-77");
        // The guest sign-in had stored type 4; after the switch the key must name the linked
        // method, as the next silent sign-in chooses by it.
        EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::LOGININ_TYPE),
                  static_cast<int>(c.method));
        EXPECT_TRUE(PumpUntil([this] { return Shown("MainMenu/HomeScreen"); }));
    }
}

// A finished link, good or bad, is reported in a popup over the home screen, and only a successful
// one makes the socket reconnect when the popup is confirmed.
TEST_F(SignInFlowTest, ALinkShowsItsOutcomeOnTheHomeScreen) {
    struct Case {
        const char* name;
        LoginType method;
        Platform::SignInStatus google;
        const char* title;
        const char* text;
        bool reconnects;
    };
    const Case cases[] = {
        {"phone linked", LoginType::PhoneNumber, Platform::SignInStatus::Success, "ACCOUNT LINKED",
         "Your guest progress is now kept with your phone number.", true},
        {"Google linked", LoginType::Google, Platform::SignInStatus::Success, "ACCOUNT LINKED",
         "Your guest progress is now kept with your Google account.", true},
        {"Google cancelled", LoginType::Google, Platform::SignInStatus::Cancelled, "LINKING FAILED",
         "Your account could not be linked. You are still playing as a guest.", false},
    };
    int reconnects = 0;
    const auto reconnect = Networking::WSSocketManager::ReConnect.Subscribe([&] { ++reconnects; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        ASSERT_TRUE(StartAsGuest());
        // The scripted Google object outlives the cases, so each one sets its own status. Its
        // callback runs within SignIn, with no frame in between.
        google_.next.status = c.google;
        const char* linked = R"({"responseCode":100001,"data":{"user_id":"77","access_token":"tok-77"}})";
        server_.ScriptFor(c.method == LoginType::Google ? "user/login" : "user/phone/verify", {200, linked});
        // A phone link takes two answers: this one opens the code popup, and the "linked" one
        // above answers the code.
        if (c.method == LoginType::PhoneNumber) server_.ScriptFor("user/login", {200, OtpSentAnswer});
        ASSERT_NE(LoginPage(), nullptr);
        LoginPage()->StartLinking(c.method);
        if (c.method == LoginType::PhoneNumber) {
            At(std::string(Login) + "/PhonePopup/LinkPhoneField")
                ->GetComponent<Engine::InputField>()
                ->SetText("9876543210");
            Tap(std::string(Login) + "/PhonePopup/PhoneLoginButton");
            ASSERT_TRUE(PumpUntil([this] { return Shown(Otp); }));
            At(std::string(Otp) + "/Panel/OtpField")->GetComponent<Engine::InputField>()->SetText("1234");
            Tap(std::string(Otp) + "/Panel/VerifyButton");
        }
        // Each case reloads "Init", which builds new popups, so the pointer has to be fetched
        // again every time.
        auto* note = context_.overlays.popup.Get();
        ASSERT_NE(note, nullptr);
        ASSERT_TRUE(PumpUntil([&] { return note->IsShowing(); }));
        EXPECT_TRUE(Shown("MainMenu/HomeScreen"));
        EXPECT_EQ(note->title->Text(), c.title);
        EXPECT_EQ(note->content->Text(), c.text);
        // Cleared just before the press, so that only a reconnect caused by the button counts. No
        // frames run before the checks, so closing and reconnecting must both happen within the
        // press itself.
        reconnects = 0;
        note->okayButton->OnClick.Invoke();
        EXPECT_FALSE(note->IsShowing());
        EXPECT_EQ(reconnects, c.reconnects ? 1 : 0) << "the socket speaks for the linked account";
    }
    // Ends the subscription while the local counter still exists, as the handler holds it by
    // reference and the event is static.
    reconnect();
}

// Runs the ways out of an account from the same signed-in state. The user's own logout keeps the
// phone number and removes the tutorial marks; the other paths drop the number and leave the
// tutorials marked as seen.
TEST_F(SignInFlowTest, EachSignOutPathLeavesOnlyWhatItKeeps) {
    enum class Path { UserLogout, DeviceToken, GuestDeviceToken, LogoutPush };
    struct Case {
        const char* name;
        Path path;
        int loginType;
        const char* request;  // null: nothing is sent
        const char* fields;
        bool keepsMobileNumber;
        bool marksTutorialsSeen;
    };
    const Case cases[] = {
        {"user logout", Path::UserLogout, 3, "user/logout", "user_id=42&access_token=tok-42&", true, false},
        {"device token", Path::DeviceToken, 3, "user/update", "update_type=5&clear_device_id=1&", false,
         true},
        {"guest device token", Path::GuestDeviceToken, 4, nullptr, "", false, true},
        {"logout push", Path::LogoutPush, 3, nullptr, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshInstall();
        ASSERT_TRUE(StartAsGuest());
        const std::string deviceId = Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::DeviceId);
        // The session was really opened as a guest. Overwriting the stored type makes it count as
        // a phone account where the case needs one.
        Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::LOGININ_TYPE, c.loginType);
        Core::SecuredPlayerPrefs::SetString(PlayerPrefsConstants::MOBILE_NUM, "9876543210");
        Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_USING_CUSTOM_PROFILE_PIC, 1);
        Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_BONUS_SCREEN, 1);
        Core::SecuredPlayerPrefs::SetInt(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE, 1);
        // Both request paths are summed, so a sign-out that sends the wrong kind, or one of each,
        // is noticed as well.
        const auto signOutRequests = [this] {
            return RequestsTo("user/logout").size() + RequestsTo("user/update").size();
        };
        const std::size_t before = signOutRequests();
        const int closesBefore = closes_;

        switch (c.path) {
            case Path::UserLogout:
                ASSERT_NE(LogoutPanel(), nullptr);
                LogoutPanel()->Open();
                Tap("MainMenu/LogoutPanel/LogoutPanel/Panel/YesButton");
                break;
            case Path::DeviceToken:
            // Both cases make the same call; the stored login type decides whether the
            // device-clearing request goes out (3) or nothing is sent (4).
            case Path::GuestDeviceToken:
                At("MainMenu/LoginManager")->GetComponent<Account::LoginManager>()->LogOut();
                break;
            case Path::LogoutPush:
                // Handed straight to the socket manager as if the server had pushed it. The user
                // id matches the 42 that the guest sign-in returned.
                ASSERT_TRUE(socket_->DispatchMessage(
                    R"({"event_name":"Logout","socketData":{"eventType":1,"data":{"user_id":42}}})"));
                break;
        }
        ASSERT_TRUE(PumpUntil([this] { return Shown(std::string(Login) + "/GuestLoginButton"); }));
        if (c.request) {
            ASSERT_EQ(signOutRequests(), before + 1);
            const auto sent = RequestsTo(c.request);
            ASSERT_FALSE(sent.empty());
            EXPECT_EQ(Fields(sent.back()), c.fields);
        } else {
            EXPECT_EQ(signOutRequests(), before);
        }
        // These keys must go on every path. The language was stored by FreshInstall and the bonus
        // flag above, so their absence shows a real deletion.
        for (const auto key : {PlayerPrefsConstants::ACCESS_TOKEN, PlayerPrefsConstants::USER_ID,
                               PlayerPrefsConstants::LOGININ_TYPE, PlayerPrefsConstants::IS_LOGGEDIN,
                               PlayerPrefsConstants::LANGUAGE, PlayerPrefsConstants::IS_BONUS_SCREEN})
            EXPECT_FALSE(Core::SecuredPlayerPrefs::HasKey(key)) << key;
        EXPECT_EQ(Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::DeviceId), deviceId);
        EXPECT_EQ(Core::SecuredPlayerPrefs::GetInt(PlayerPrefsConstants::IS_USING_CUSTOM_PROFILE_PIC), 1);
        EXPECT_EQ(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::MOBILE_NUM), c.keepsMobileNumber);
        EXPECT_EQ(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_TUTORIALSHOWN_LEAGUE),
                  c.marksTutorialsSeen);
        // The test never sets this key, so finding it shows that the sign-out itself wrote the
        // mark. The league key was set beforehand, so its absence after a user logout shows that
        // it was removed.
        EXPECT_EQ(Core::SecuredPlayerPrefs::HasKey(PlayerPrefsConstants::IS_TUTORIALSHOWN_ADDMONEY),
                  c.marksTutorialsSeen);
        EXPECT_FALSE(context_.session.loginData);
        EXPECT_FALSE(context_.session.isLoggedIn);
        // Measured from just before the sign-out: the socket must be told to close once, not once
        // for each step of the cleanup.
        EXPECT_EQ(closes_, closesBefore + 1);
    }
}

TEST_F(SignInFlowTest, AFailedLogoutKeepsTheSession) {
    AcceptFirstPages();
    StartMainMenu();
    Tap(std::string(Login) + "/GuestLoginButton");
    ASSERT_TRUE(PumpUntil([this] { return Shown("MainMenu/HomeScreen"); }));
    // The refusal is in the body's responseCode while the HTTP status is 200, so the session may
    // only be dropped after reading the body.
    server_.ScriptFor("user/logout",
                      {200, R"({"responseCode":500,"responseMessage":"try later","data":{}})"});
    ASSERT_NE(LogoutPanel(), nullptr);
    LogoutPanel()->Open();
    Tap("MainMenu/LogoutPanel/LogoutPanel/Panel/YesButton");
    ASSERT_TRUE(PumpUntil([this] { return !RequestsTo("user/logout").empty(); }));
    // The wait above ends when the request arrives. These frames let its answer be handled;
    // without them the session would look kept simply because nothing had come back yet.
    PumpFrames(30);
    EXPECT_EQ(Core::SecuredPlayerPrefs::GetString(PlayerPrefsConstants::ACCESS_TOKEN), "tok-42");
    EXPECT_TRUE(context_.session.loginData);
    EXPECT_FALSE(Shown(std::string(Login) + "/GuestLoginButton"));
}

}  // namespace
}  // namespace Zorvik::Testing
