/*
 * Drives the login calls through a test harness and checks guest, phone and Google logins, the
 * limits on codes and wrong tries, and how sessions end. A phone login takes two calls: the first
 * has a code sent, which the tests read back from the harness's `otp`, and the second trades that
 * code for an access token. Tests about expiry and limits move time with Advance instead of
 * waiting. Response codes carry the outcome, with 100001 for a completed login or call.
 */
#include <gtest/gtest.h>

#include "FormBody.h"
#include "GoogleIdToken.h"
#include "PushHub.h"
#include "support/Harness.h"

namespace Zorvik::Server::Testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPhone = "+919876543210";

// gtest builds a new fixture for each test, so each one starts with its own `core_`.
class LoginTest : public ::testing::Test {
protected:
    nlohmann::json Login(const Fields& fields, const std::string& token = {}) {
        return core_.Call("user/login", fields, token);
    }

    // Passing a guest's token starts a link to the phone number; a token with `silent` at "1" asks
    // to skip the code.
    nlohmann::json AskCode(const std::string& device, const std::string& token = {},
                           const char* silent = "0") {
        return Login(
            {{"login_type", "3"}, {"device_id", device}, {"phone", kPhone}, {"is_silent_login", silent}},
            token);
    }

    // `extra` is appended to the fixed fields, which lets a test add the force and link flags
    // without repeating the rest.
    nlohmann::json Verify(const std::string& device, const std::string& code, const std::string& token = {},
                          Fields extra = {}) {
        Fields fields = {{"device_id", device}, {"phone", kPhone}, {"otp", code}};
        fields.insert(fields.end(), extra.begin(), extra.end());
        return core_.Call("user/phone/verify", fields, token);
    }

    // Uses EXPECT because gtest's ASSERT macros return without a value and so do not compile in a
    // function that returns a string. The code is read only after asking, as Last gives the latest
    // one sent to the number.
    std::string PhoneLogin(const std::string& device) {
        EXPECT_EQ(AskCode(device)["responseCode"], 1005);
        const nlohmann::json answer = Verify(device, *core_.otp.Last(kPhone));
        EXPECT_EQ(answer["responseCode"], 100001) << answer.dump();
        return answer["data"].value("access_token", "");
    }

    // Differs from the real code whatever that is: "4821" gives "0000", and "0000" gives "1111". A
    // fixed wrong code could now and then be the right one.
    static std::string WrongCode(const std::string& code) { return code == "0000" ? "1111" : "0000"; }

    CoreHarness core_;
};

TEST_F(LoginTest, AGuestIsBoundToItsDevice) {
    const nlohmann::json first = Login({{"login_type", "4"}, {"device_id", "phone-1"}});
    ASSERT_EQ(first["responseCode"], 100001);
    EXPECT_TRUE(first["data"]["is_new_user"].get<bool>());
    EXPECT_FALSE(first["data"]["user_name"].get<std::string>().empty());

    // No token is sent, so the device id alone has to lead back to the same guest.
    const nlohmann::json again = Login({{"login_type", "4"}, {"device_id", "phone-1"}});
    EXPECT_EQ(again["data"]["user_id"], first["data"]["user_id"]);
    EXPECT_FALSE(again["data"]["is_new_user"].get<bool>());
    // The new login on the same device replaces the old session.
    EXPECT_EQ(core_.Call("user/details", {}, first["data"]["access_token"])["responseCode"], 202);

    const nlohmann::json elsewhere = Login({{"login_type", "4"}, {"device_id", "phone-2"}});
    EXPECT_NE(elsewhere["data"]["user_id"], first["data"]["user_id"]);
}

TEST_F(LoginTest, APhoneLoginNeedsTheCodeSentToThePhone) {
    const nlohmann::json asked = AskCode("device-1");
    EXPECT_EQ(asked["responseCode"], 1005);
    // Asking for a code must not log anyone in yet.
    EXPECT_FALSE(asked["data"].contains("access_token"));
    ASSERT_EQ(core_.otp.Count(kPhone), 1);
    const std::string code = *core_.otp.Last(kPhone);
    EXPECT_EQ(code.size(), 4u);

    // One wrong try does not use up the code, since the right one is still accepted next.
    EXPECT_EQ(Verify("device-1", WrongCode(code))["responseCode"], 1006);
    const nlohmann::json verified = Verify("device-1", code);
    ASSERT_EQ(verified["responseCode"], 100001);
    EXPECT_TRUE(verified["data"]["is_new_user"].get<bool>());
    const std::string token = verified["data"]["access_token"];
    EXPECT_EQ(core_.Call("user/details", {}, token)["data"]["phone"], kPhone);
    // A code works once.
    EXPECT_EQ(Verify("device-1", code)["responseCode"], 1006);
}

TEST_F(LoginTest, FiveWrongCodesLockTheNumberForAWhile) {
    AskCode("device-1");
    const std::string code = *core_.otp.Last(kPhone);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        EXPECT_EQ(Verify("device-1", WrongCode(code))["responseCode"], 1006) << attempt;
    }
    // The fifth wrong try is itself answered with 429, not only the tries after it.
    EXPECT_EQ(Verify("device-1", WrongCode(code))["responseCode"], 429);
    EXPECT_EQ(Verify("device-1", code)["responseCode"], 429) << "the right code no longer helps";
    EXPECT_EQ(AskCode("device-1")["responseCode"], 429) << "no new code while locked";
    // The refused request sent nothing, so the count is still the one code from the start.
    EXPECT_EQ(core_.otp.Count(kPhone), 1);

    // Sixteen minutes outlast the lock as well as the old code, so a new code has to be asked for.
    core_.Advance(16min);
    ASSERT_EQ(AskCode("device-1")["responseCode"], 1005);
    EXPECT_EQ(Verify("device-1", *core_.otp.Last(kPhone))["responseCode"], 100001);
}

// Each round tries a newly sent code once, so a count kept per code would never get past one. The
// count has to belong to the number, and asking again must not reset it.
TEST_F(LoginTest, WrongTriesCountAcrossResentCodes) {
    for (int attempt = 1; attempt <= 4; ++attempt) {
        AskCode("device-1");
        EXPECT_EQ(Verify("device-1", WrongCode(*core_.otp.Last(kPhone)))["responseCode"], 1006);
    }
    AskCode("device-1");
    EXPECT_EQ(Verify("device-1", WrongCode(*core_.otp.Last(kPhone)))["responseCode"], 429);
}

TEST_F(LoginTest, WrongTriesCountOverFifteenMinutesEvenAsCodesExpire) {
    AskCode("device-1");
    const std::string expiring = *core_.otp.Last(kPhone);
    for (int attempt = 1; attempt <= 4; ++attempt) {
        EXPECT_EQ(Verify("device-1", WrongCode(expiring))["responseCode"], 1006) << attempt;
    }
    // A code lives five minutes, so at minute six the right one is refused. That refusal is a 1006
    // and not a 429, so it did not count as the fifth wrong try.
    core_.Advance(6min);
    EXPECT_EQ(Verify("device-1", expiring)["responseCode"], 1006) << "expired";
    core_.Advance(1min);
    // This is minute seven, and the four tries from minute zero are still inside the window.
    ASSERT_EQ(AskCode("device-1")["responseCode"], 1005);
    EXPECT_EQ(Verify("device-1", WrongCode(*core_.otp.Last(kPhone)))["responseCode"], 429)
        << "the fifth wrong try within fifteen minutes, though the first four were on an expired code";

    // Tries older than fifteen minutes no longer count.
    core_.Advance(16min);
    // The tries fall at minutes 0, 4, 8 and 12 of this stretch, and the one after the loop at
    // minute 16. By then the first has left the window, leaving 4, 8, 12 and 16: four tries, one
    // short of the lock.
    for (int attempt = 1; attempt <= 4; ++attempt) {
        ASSERT_EQ(AskCode("device-1")["responseCode"], 1005);
        EXPECT_EQ(Verify("device-1", WrongCode(*core_.otp.Last(kPhone)))["responseCode"], 1006) << attempt;
        core_.Advance(4min);
    }
    ASSERT_EQ(AskCode("device-1")["responseCode"], 1005);
    EXPECT_EQ(Verify("device-1", WrongCode(*core_.otp.Last(kPhone)))["responseCode"], 1006)
        << "the first of these tries is sixteen minutes old";
}

TEST_F(LoginTest, CodesAreSentAtMostFivePerNumberAndThirtyPerAddressInFifteenMinutes) {
    // Builds the request by hand because the client address must vary. FormEncode matters for the
    // phone number, whose leading plus would be read as a space if sent bare.
    const auto ask = [&](const std::string& phone, const std::string& address) {
        HttpRequest request;
        request.method = "POST";
        request.target = "/api/user/login?";
        request.clientAddress = address;
        request.body = FormEncode({{"login_type", "3"}, {"device_id", "device-1"}, {"phone", phone}});
        return core_.CallRaw(request)["responseCode"].get<int>();
    };
    for (int sent = 1; sent <= 5; ++sent) EXPECT_EQ(ask(kPhone, "10.0.0.1"), 1005) << sent;
    // The other address has sent nothing yet, so only the limit on the number can refuse this.
    EXPECT_EQ(ask(kPhone, "10.0.0.2"), 429) << "a sixth code for the number, from anywhere";
    EXPECT_EQ(core_.otp.Count(kPhone), 5);

    // Adds 25 codes to the five already sent from this address, which makes thirty. Each goes to a
    // different number, +919000001001 to +919000001025, so the limit of five per number stays out
    // of the way.
    for (int phone = 1; phone <= 25; ++phone)
        EXPECT_EQ(ask("+91900000" + std::to_string(1000 + phone), "10.0.0.1"), 1005) << phone;
    EXPECT_EQ(ask("+919000009999", "10.0.0.1"), 429) << "a thirty-first code from the address";
    // The same number was refused just before, so this also shows that the refusal came from the
    // address and not from the number.
    EXPECT_EQ(ask("+919000009999", "10.0.0.2"), 1005) << "another address is not held back";

    // Exactly fifteen minutes are enough to free both the number and the address.
    core_.Advance(15min);
    EXPECT_EQ(ask(kPhone, "10.0.0.1"), 1005) << "the window has passed";
}

TEST_F(LoginTest, ACodeExpiresAfterFiveMinutes) {
    AskCode("device-1");
    const std::string code = *core_.otp.Last(kPhone);
    // The first code has a second left when the second one replaces it.
    core_.Advance(4min + 59s);
    AskCode("device-1");
    const std::string fresh = *core_.otp.Last(kPhone);
    // The lifetime excludes its end: at exactly five minutes the code is refused, while the last
    // check below still succeeds at 4:59.
    core_.Advance(5min);
    const nlohmann::json late = Verify("device-1", fresh);
    EXPECT_EQ(late["responseCode"], 1006);
    // A wrong code also answers 1006, so the message is what shows that expiry was the reason.
    EXPECT_NE(late["responseMessage"].get<std::string>().find("expired"), std::string::npos);
    EXPECT_EQ(Verify("device-1", code)["responseCode"], 1006) << "the replaced code is gone too";

    AskCode("device-1");
    core_.Advance(4min + 59s);
    EXPECT_EQ(Verify("device-1", *core_.otp.Last(kPhone))["responseCode"], 100001);
}

TEST_F(LoginTest, ASilentPhoneLoginSkipsTheCodeOnlyForTheSameAccountsToken) {
    const std::string token = PhoneLogin("device-1");
    const nlohmann::json renewed = AskCode("device-1", token, "1");
    ASSERT_EQ(renewed["responseCode"], 100001);
    // The session is kept, not replaced: the same token comes back, and the only code sent is the
    // one from PhoneLogin.
    EXPECT_EQ(renewed["data"]["access_token"], token);
    EXPECT_EQ(core_.otp.Count(kPhone), 1);

    EXPECT_EQ(AskCode("device-1", {}, "1")["responseCode"], 1005) << "no token";
    EXPECT_EQ(AskCode("device-1", core_.GuestLogin("device-9"), "1")["responseCode"], 1005)
        << "another account";
    // A token that is not recognised does not fail the request; it falls back to sending a code.
    EXPECT_EQ(AskCode("device-1", "forged", "1")["responseCode"], 1005);
    // One code from PhoneLogin and one for each of the three requests that fell back.
    EXPECT_EQ(core_.otp.Count(kPhone), 4);
}

TEST_F(LoginTest, ASecondDeviceIsAskedAndAForcedLoginEndsTheFirst) {
    const std::string first = PhoneLogin("device-1");
    const auto socket = core_.OpenSocket(first);
    ASSERT_TRUE(socket);

    AskCode("device-2");
    const std::string code = *core_.otp.Last(kPhone);
    // The code is right, but the account has a live session on another device, so the answer is a
    // question and nothing changes yet.
    EXPECT_EQ(Verify("device-2", code)["responseCode"], 1004);
    EXPECT_EQ(core_.Call("user/details", {}, first)["responseCode"], 100001)
        << "the first device keeps its session";

    const nlohmann::json forced = Verify("device-2", code, {}, {{"is_force_login", "1"}});
    ASSERT_EQ(forced["responseCode"], 100001) << "the code stays valid after the 1004 answer";
    EXPECT_EQ(core_.Call("user/details", {}, first)["responseCode"], 202);
    // The socket opened with the first token has to be told why it ends, with exactly one Logout
    // push, and then be closed.
    const auto logout = core_.out.PushesOfType(*socket, PushEvent::Logout);
    ASSERT_EQ(logout.size(), 1u);
    EXPECT_EQ(logout[0]["socketData"]["data"]["user_id"], core_.UserId(forced["data"]["access_token"]));
    EXPECT_TRUE(core_.out.CloseCode(*socket));
}

TEST_F(LoginTest, AGuestLinksToANewPhoneNumberKeepingItsAccount) {
    const std::string guest = core_.GuestLogin("device-1");
    const std::string guestId = core_.UserId(guest);
    EXPECT_EQ(AskCode("device-1", guest)["responseCode"], 1005);
    // The guest's token goes with the code, and that is what makes this a link instead of a
    // separate phone login.
    const nlohmann::json linked = Verify("device-1", *core_.otp.Last(kPhone), guest);
    ASSERT_EQ(linked["responseCode"], 100001);
    EXPECT_EQ(linked["data"]["user_id"], guestId);
    // The account existed as a guest before, so linking does not make it new.
    EXPECT_FALSE(linked["data"]["is_new_user"].get<bool>());
    EXPECT_EQ(core_.Call("user/details", {}, linked["data"]["access_token"])["data"]["phone"], kPhone);
    // The device's next guest login is a new guest: the old one became the phone account.
    EXPECT_NE(core_.UserId(core_.GuestLogin("device-1")), guestId);
}

TEST_F(LoginTest, AGuestLinkToAnExistingAccountNeedsConfirmation) {
    const std::string phoneToken = PhoneLogin("device-1");
    const std::string phoneId = core_.UserId(phoneToken);
    // Ends the phone account's session first, so the answers below are about linking and not about
    // a second device.
    core_.Call("user/logout", {}, phoneToken);
    const std::string guest = core_.GuestLogin("device-1");

    AskCode("device-1", guest);
    const std::string code = *core_.otp.Last(kPhone);
    // The same code is used three times in this test: a 1058 answer must leave it valid, or the
    // confirmed call could not succeed.
    EXPECT_EQ(Verify("device-1", code, guest)["responseCode"], 1058);
    EXPECT_EQ(Verify("device-1", code, guest, {{"is_force_login", "1"}})["responseCode"], 1058)
        << "forcing alone is not the confirmation";
    const nlohmann::json confirmed =
        Verify("device-1", code, guest, {{"is_force_login", "1"}, {"link_type", "1"}});
    ASSERT_EQ(confirmed["responseCode"], 100001);
    EXPECT_EQ(confirmed["data"]["user_id"], phoneId);
    EXPECT_EQ(core_.Call("user/details", {}, guest)["responseCode"], 202) << "the guest session ended";
}

TEST_F(LoginTest, GoogleLoginsAreCheckedAgainstTheSignedIdToken) {
    const std::int64_t now = core_.clock.UnixSeconds();
    const auto token = [&](const std::string& key, const std::string& audience, std::int64_t exp) {
        return SignGoogleIdToken({{"iss", "accounts.google.com"},
                                  {"aud", audience},
                                  {"sub", "g-42"},
                                  {"email", "asha@example.com"},
                                  {"name", "Asha"},
                                  {"exp", exp}},
                                 key);
    };
    const auto login = [&](const std::string& idToken, const std::string& googleId = "g-42") {
        return Login(
            {{"login_type", "1"}, {"device_id", "device-1"}, {"id_token", idToken}, {"google_id", googleId}});
    };
    const std::string key = TestOptions().googleSigningKey;
    const std::string audience = TestOptions().googleClientId;
    EXPECT_EQ(login(token("another-signing-key", audience, now + 600))["responseCode"], 202);
    EXPECT_EQ(login(token(key, "another-client", now + 600))["responseCode"], 202);
    EXPECT_EQ(login(token(key, audience, now - 1))["responseCode"], 202);
    // This token is valid in itself; it is refused because `google_id` does not match the token's
    // `sub`.
    EXPECT_EQ(login(token(key, audience, now + 600), "g-other")["responseCode"], 202);

    const nlohmann::json good = login(token(key, audience, now + 600));
    ASSERT_EQ(good["responseCode"], 100001) << good.dump();
    EXPECT_EQ(good["data"]["user_name"], "Asha");
    EXPECT_TRUE(good["data"]["is_new_user"].get<bool>());
    // A second token with the same `sub` finds the account made by the first.
    EXPECT_EQ(login(token(key, audience, now + 600))["data"]["user_id"], good["data"]["user_id"]);
}

TEST_F(LoginTest, LogoutRevokesTheTokenAndClosesItsSockets) {
    const std::string token = core_.GuestLogin("device-1");
    const auto socket = core_.OpenSocket(token);
    ASSERT_TRUE(socket);
    // The `user_id` field names someone else on purpose: the session that ends is the one of the
    // token sent with the call.
    ASSERT_EQ(
        core_.Call("user/logout", {{"user_id", "someone"}, {"access_token", token}}, token)["responseCode"],
        100001);
    EXPECT_EQ(core_.Call("user/details", {}, token)["responseCode"], 202);
    EXPECT_EQ(core_.out.CloseCode(*socket), CloseCode::Normal);
    // A revoked token cannot open a new socket either.
    EXPECT_FALSE(core_.OpenSocket(token));
}

TEST_F(LoginTest, NewAccountsStartWithABonusInTheLedger) {
    const std::string token = core_.GuestLogin("device-1");
    const std::string id = core_.UserId(token);
    const auto entries = core_.server.State().wallet.LedgerOf(id);
    // Must stop here if the ledger is empty, since the next checks read its first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].kind, "signup_bonus");
    EXPECT_DOUBLE_EQ(entries[0].after.bonus, ServerState::kSignupBonus);
    // The same device brings back the same guest, so the ledger read next is still that of `id`.
    core_.GuestLogin("device-1");
    EXPECT_EQ(core_.server.State().wallet.LedgerOf(id).size(), 1u)
        << "a returning guest gets no second bonus";
}

}  // namespace
}  // namespace Zorvik::Server::Testing
