/*
 * Exercises account changes from two sides: what users may alter about themselves, and what an
 * administrator may do to them. Requests go through the core as a client would send them, and the
 * effects are checked in the answer, in later requests and, where no answer would show them, in
 * the server state. Several tests depend on state left by an earlier step, such as a name taken by
 * the first guest or a language set by the previous row, so their steps can't be reordered freely.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace Zorvik::Server::Testing {
namespace {

class UserUpdateTest : public ::testing::Test {
protected:
    // Acts as the fixture's own guest unless another token is given, which lets one test play two
    // users against each other.
    nlohmann::json Update(const Fields& fields, const std::string& as = {}) {
        return core_.Call("user/update", fields, as.empty() ? token_ : as);
    }

    // The core has to be declared before the token, because members are initialised in that order
    // and the login needs a running core.
    CoreHarness core_;
    std::string token_ = core_.GuestLogin("device-1");
};

TEST_F(UserUpdateTest, UsernamesAreCheckedAndUnique) {
    const nlohmann::json renamed = Update({{"update_type", "5"}, {"user_name", "Lucky_7"}});
    ASSERT_EQ(renamed["responseCode"], 100001);
    EXPECT_EQ(renamed["data"]["user_name"], "Lucky_7");
    const nlohmann::json details = core_.Call("user/details", {}, token_)["data"];
    EXPECT_EQ(details["user_name"], "Lucky_7");
    EXPECT_EQ(details["has_username_changed"], 1);

    const std::string other = core_.GuestLogin("device-2");
    // A well-formed name that somebody else holds answers 235, while a name that breaks the rules
    // answers 245. Keeping the codes apart tells the client whether to suggest another name or
    // explain the format.
    EXPECT_EQ(Update({{"update_type", "5"}, {"user_name", "Lucky_7"}}, other)["responseCode"], 235);
    EXPECT_EQ(Update({{"update_type", "1"}, {"user_name", "Lucky_7"}})["responseCode"], 100001)
        << "keeping one's own name is fine";
    for (const char* bad : {"ab", "way_too_long_for_a_name", "<script>", "नाम"}) {
        EXPECT_EQ(Update({{"update_type", "5"}, {"user_name", bad}}, other)["responseCode"], 245) << bad;
    }
}

TEST_F(UserUpdateTest, ARequestWithOneBadFieldChangesNothing) {
    // The first name is valid and the address is not. If fields were stored as they were checked,
    // the first name would stick, so the whole request has to be checked before anything is
    // written. The second request leaves the first name out, and its answer shows that it is still
    // empty.
    const nlohmann::json answer =
        Update({{"update_type", "1"}, {"first_name", "Asha"}, {"email_id", "asha.example.com"}});
    EXPECT_EQ(answer["responseCode"], 400);
    const nlohmann::json after = Update({{"update_type", "2"}, {"email_id", "asha@example.com"}});
    ASSERT_EQ(after["responseCode"], 100001);
    EXPECT_EQ(after["data"]["first_name"], "");
    EXPECT_EQ(after["data"]["temp_email_id"], "asha@example.com");
}

TEST_F(UserUpdateTest, ProfileFlagsAnswerWithThePlayerDetail) {
    // The rows run in order on one account. The fourth sends no language and expects the value
    // stored by the third, and the last sends no name and expects the one read while this table
    // was built. A field that is left out therefore keeps its value.
    const struct {
        Fields fields;
        const char* key;
        nlohmann::json value;
    } cases[] = {
        {{{"update_type", "3"}, {"enable_notification", "2"}}, "enable_notification", 0},
        {{{"update_type", "3"}, {"enable_notification", "1"}}, "enable_notification", 1},
        {{{"update_type", "4"}, {"language", "hi"}}, "language", "hi"},
        {{{"update_type", "4"}}, "language", "hi"},
        {{{"update_type", "1"}}, "user_name", core_.Call("user/details", {}, token_)["data"]["user_name"]},
    };
    for (const auto& c : cases) {
        const nlohmann::json answer = Update(c.fields);
        ASSERT_EQ(answer["responseCode"], 100001);
        EXPECT_EQ(answer["data"][c.key], c.value) << c.key;
        EXPECT_TRUE(answer["data"].contains("wallet_balance"));
    }
}

TEST_F(UserUpdateTest, APasswordIsNeverKeptInTheClear) {
    ASSERT_EQ(Update({{"update_type", "7"}, {"password", "secret-password"}})["responseCode"], 100001);
    // Reads the stored user directly to see what is really kept, and the prefix check makes sure
    // the field holds a hash and is not merely empty.
    const User* user = core_.server.State().users.Find(core_.UserId(token_));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->passwordHash.find("secret-password"), std::string::npos);
    EXPECT_TRUE(user->passwordHash.starts_with("pbkdf2-sha256$")) << user->passwordHash;
}

TEST_F(UserUpdateTest, ClearingTheDeviceTokenEndsTheSession) {
    // The socket has to be opened first, since the update ends the session that OpenSocket needs.
    const auto socket = core_.OpenSocket(token_);
    const nlohmann::json answer = Update({{"update_type", "5"}, {"clear_device_id", "1"}});
    ASSERT_EQ(answer["responseCode"], 100001);
    // This answer carries a JSON boolean, while the profile answers above carry 0 or 1. The JSON
    // library never treats a boolean and a number as equal, so the two forms can't be swapped.
    EXPECT_EQ(answer["data"]["enable_notification"], true);
    EXPECT_EQ(core_.Call("user/details", {}, token_)["responseCode"], 202);
    EXPECT_TRUE(core_.out.CloseCode(*socket));
}

TEST(AdminTest, AdminActionsNeedLoopbackAndTheToken) {
    CoreHarness core;
    const std::string token = core.GuestLogin("device-1");
    const std::string userId = core.UserId(token);
    const auto admin = [&](const std::string& action, const std::string& body, const std::string& adminToken,
                           bool loopback) {
        return core.CallRaw(HttpRequest{"POST", "/admin/" + action, {}, {}, adminToken, body, loopback, {}});
    };
    // The first two calls each break one condition, the caller's address or the last letter of the
    // token, so neither condition can stand in for the other. The next two pass both and fail on
    // their arguments with 400.
    EXPECT_EQ(admin("ban", "user_id=" + userId, "test-admin-token", false)["responseCode"], 403);
    EXPECT_EQ(admin("ban", "user_id=" + userId, "test-admin-tokeN", true)["responseCode"], 403);
    EXPECT_EQ(admin("ban", "user_id=nobody", "test-admin-token", true)["responseCode"], 400);
    EXPECT_EQ(admin("credit", "user_id=" + userId + "&amount=0", "test-admin-token", true)["responseCode"],
              400);
    EXPECT_EQ(core.Call("user/details", {}, token)["responseCode"], 100001) << "nothing was banned";

    // Joining first gives the ban something to undo: the registration must go and the fee return,
    // bringing the bonus back to 100.
    ASSERT_EQ(core.Call("tournament/join", {{"tournament_id", "3"}}, token)["responseCode"], 100001);
    ASSERT_EQ(admin("ban", "user_id=" + userId, "test-admin-token", true)["responseCode"], 100001);
    EXPECT_DOUBLE_EQ(core.server.State().wallet.Get(userId).bonus, 100)
        << "a banned player's entry is refunded";
    EXPECT_FALSE(core.server.State().tournaments.RegisteredIn(userId));
    EXPECT_FALSE(core.OpenSocket(token));

    ASSERT_EQ(admin("unban", "user_id=" + userId, "test-admin-token", true)["responseCode"], 100001);
    // Logging in from the same device after the unban must find the old account, not create a new
    // one.
    EXPECT_EQ(core.UserId(core.GuestLogin("device-1")), userId);
}

TEST(AdminTest, MaintenanceStopsNewEntries) {
    CoreHarness core;
    const std::string token = core.GuestLogin("device-1");
    const nlohmann::json set = core.CallRaw(
        HttpRequest{"POST", "/admin/maintenance", {}, {}, "test-admin-token", "in_seconds=60", true, {}});
    ASSERT_EQ(set["responseCode"], 100001);
    EXPECT_EQ(core.Call("tournament/join", {{"tournament_id", "1"}}, token)["responseCode"], 100001)
        << "maintenance has not begun";
    // Leaves the tournament again, so that the refusal below can come from maintenance and not
    // from a registration that is still held.
    core.Call("tournament/cancel", {}, token);
    core.Advance(std::chrono::seconds(60));
    EXPECT_EQ(core.Call("config/get", {})["data"]["server_maintenance_status"], "1");
    EXPECT_EQ(core.Call("tournament/join", {{"tournament_id", "1"}}, token)["responseCode"], 503);
}

}  // namespace
}  // namespace Zorvik::Server::Testing
