/*
 * Sends requests to a server held in a CoreHarness and checks the envelope that comes back:
 * responseCode, responseMessage and data. Most tests sign a guest in first and pass the token on
 * through Call, while the tests of body types, paths and methods build an HttpRequest by hand to
 * control what Call would fill in. Each test makes its own harness, so accounts and balances do
 * not carry over between tests, but the cases inside one test share a server and must not disturb
 * each other.
 */
#include <gtest/gtest.h>

#include "support/Harness.h"

namespace Zorvik::Server::Testing {
namespace {

// Routes that must answer 202 without a valid token. A new route that needs a login has to be
// added here by hand to be covered.
const std::vector<std::string> kLoginRoutes = {"user/logout",     "user/master/data", "user/home/screen",
                                               "user/update",     "user/details",     "user/game/history",
                                               "tournament/list", "tournament/join",  "tournament/cancel",
                                               "room/active",     "room/user/turn"};

TEST(RouteChecksTest, EveryRouteOfAUserRefusesMissingBadAndRevokedTokens) {
    CoreHarness core;
    // A token that was good once: the logout below ends its session, so it differs from
    // "not-a-token", which was never issued.
    const std::string revoked = core.GuestLogin("device-revoked");
    ASSERT_EQ(core.Call("user/logout", {}, revoked)["responseCode"], 100001);
    const std::string live = core.GuestLogin("device-live");
    for (const std::string& route : kLoginRoutes) {
        for (const std::string& token : {std::string(), std::string("not-a-token"), revoked}) {
            const nlohmann::json answer = core.Call(route, {}, token);
            EXPECT_EQ(answer["responseCode"], 202) << route << " with token '" << token << "'";
            EXPECT_FALSE(answer["responseMessage"].get<std::string>().empty());
        }
        // Logout is left out because it would end the live session. It comes first in the list, so
        // each later route would then answer 202 and fail here.
        if (route != "user/logout") {
            // The routes are called without their fields, so some answer another error, such as
            // 400 from tournament/join. Only 202 would mean that the live token was refused.
            EXPECT_NE(core.Call(route, {}, live)["responseCode"], 202) << route;
        }
    }
}

TEST(RouteChecksTest, TheTokenMayComeAsAFieldButNotAsTwoDifferentTokens) {
    CoreHarness core;
    const std::string mine = core.GuestLogin("device-a");
    const std::string other = core.GuestLogin("device-b");
    EXPECT_EQ(core.Call("user/details", {{"access_token", mine}})["data"]["user_id"], core.UserId(mine));
    // Both tokens are valid on their own. The request is refused because they name different
    // sessions, rather than one of them quietly winning.
    EXPECT_EQ(core.Call("user/details", {{"access_token", mine}}, other)["responseCode"], 202);
}

// The session decides whose details are returned. A user_id sent in the request must neither
// switch the account nor expose the other one.
TEST(RouteChecksTest, TheUserIsTheTokensEvenWhenTheRequestNamesAnother) {
    CoreHarness core;
    const std::string mine = core.GuestLogin("device-a");
    const std::string otherId = core.UserId(core.GuestLogin("device-b"));
    const nlohmann::json answer = core.Call("user/details", {{"user_id", otherId}}, mine);
    EXPECT_EQ(answer["data"]["user_id"], core.UserId(mine));
}

// One request and the responseCode it must get; the fields are sent as strings, as a form would
// carry them.
struct BadInput {
    const char* route;
    Fields fields;
    int code;
};

TEST(RouteChecksTest, BadInputGetsAClearNonSuccessAnswer) {
    CoreHarness core;
    const std::string token = core.GuestLogin("device-bad-input");
    // Most cases are malformed or out of range and get 400. The others are well formed but refused
    // for a reason of their own: 202 for an id_token that does not verify, 1006 for a four-digit
    // otp that is not accepted, 245 for a user_name with a space, and 409 for a cancel with
    // nothing to cancel. That 409 relies on the join cases before it having failed, since all
    // cases run as the same user.
    const std::vector<BadInput> cases = {
        {"user/login", {}, 400},
        {"user/login", {{"device_id", "d"}}, 400},
        {"user/login", {{"device_id", "d"}, {"login_type", "2"}}, 400},
        {"user/login", {{"device_id", "d"}, {"login_type", "four"}}, 400},
        {"user/login", {{"device_id", "d"}, {"login_type", "4"}, {"is_force_login", "yes"}}, 400},
        {"user/login", {{"device_id", "d"}, {"login_type", "3"}}, 400},
        {"user/login", {{"device_id", "d"}, {"login_type", "3"}, {"phone", "+15550100"}}, 400},
        {"user/login", {{"device_id", "d"}, {"login_type", "3"}, {"phone", "+91987654321x"}}, 400},
        {"user/login", {{"device_id", "d"}, {"login_type", "1"}}, 400},
        {"user/login", {{"device_id", "d"}, {"login_type", "1"}, {"id_token", "a.b.c"}}, 202},
        {"user/phone/verify", {{"device_id", "d"}, {"phone", "+919876543210"}, {"otp", "12"}}, 400},
        {"user/phone/verify", {{"device_id", "d"}, {"phone", "+919876543210"}, {"otp", "12ab"}}, 400},
        {"user/phone/verify", {{"device_id", "d"}, {"phone", "+919876543210"}, {"otp", "1234"}}, 1006},
        {"user/phone/verify", {{"device_id", "d"}, {"phone", "123"}, {"otp", "1234"}}, 400},
        {"tournament/list",
         {{"tournament_type_filter", "[1"}, {"entry_amount_filter", "[]"}, {"page", "1"}, {"limit", "10"}},
         400},
        {"tournament/list",
         {{"tournament_type_filter", "[3]"}, {"entry_amount_filter", "[]"}, {"page", "1"}, {"limit", "10"}},
         400},
        {"tournament/list",
         {{"tournament_type_filter", "{}"}, {"entry_amount_filter", "[]"}, {"page", "1"}, {"limit", "10"}},
         400},
        {"tournament/list",
         {{"tournament_type_filter", "[]"}, {"entry_amount_filter", "[9]"}, {"page", "1"}, {"limit", "10"}},
         400},
        {"tournament/list",
         {{"tournament_type_filter", "[]"}, {"entry_amount_filter", "[]"}, {"page", "0"}, {"limit", "10"}},
         400},
        {"tournament/list",
         {{"tournament_type_filter", "[]"}, {"entry_amount_filter", "[]"}, {"page", "1"}, {"limit", "500"}},
         400},
        {"tournament/list",
         {{"tournament_type_filter", "[]"}, {"entry_amount_filter", "[]"}, {"page", "1"}},
         400},
        {"tournament/join", {}, 400},
        {"tournament/join", {{"tournament_id", "999"}}, 400},
        {"tournament/join", {{"tournament_id", "1.5"}}, 400},
        {"tournament/cancel", {}, 409},
        {"user/update", {}, 400},
        {"user/update", {{"update_type", "9"}}, 400},
        {"user/update", {{"update_type", "2"}}, 400},
        {"user/update", {{"update_type", "5"}, {"user_name", "no spaces"}}, 245},
        {"user/update", {{"update_type", "4"}, {"language", "fr"}}, 400},
        {"user/update", {{"update_type", "2"}, {"email_id", "not-an-address"}}, 400},
        {"user/update", {{"update_type", "2"}, {"profile_picture", "http://example.com/x.png"}}, 400},
        {"user/update", {{"update_type", "7"}, {"password", "abc"}}, 400},
    };
    for (const BadInput& c : cases) {
        const nlohmann::json answer = core.Call(c.route, c.fields, token);
        EXPECT_EQ(answer["responseCode"], c.code) << c.route << " " << nlohmann::json(c.fields).dump();
        EXPECT_FALSE(answer["responseMessage"].get<std::string>().empty()) << c.route;
        // Even a refusal carries data as an object, so a client can read it without first checking
        // for null.
        EXPECT_TRUE(answer["data"].is_object()) << c.route;
    }
}

TEST(RouteChecksTest, BodiesThatAreNotFormsNeverReachAHandler) {
    CoreHarness core;
    const std::string token = core.GuestLogin("device-forms");
    // Pairs of content type and body. The first five bodies are JSON, a broken percent escape, a
    // field given twice or a byte that is not UTF-8. The last body is a good form, so only its
    // text/plain type can be the reason for the refusal.
    const std::vector<std::pair<std::string, std::string>> bodies = {
        {"application/json", R"({"tournament_id":1})"},
        {"", R"({"tournament_id":1})"},
        {"", "tournament_id=%"},
        {"", "tournament_id=1&tournament_id=2"},
        {"", "tournament_id=\xff"},
        {"text/plain", "tournament_id=1"},
    };
    for (const auto& [type, body] : bodies) {
        HttpRequest request{"POST", "/api/tournament/join?", type, token, {}, body, true, {}};
        const HttpResponse response = core.server.HandleHttp(request);
        // On a known route the HTTP status stays 200 and the failure shows only in the
        // responseCode of the envelope.
        EXPECT_EQ(response.status, 200u) << body;
        const nlohmann::json answer = nlohmann::json::parse(response.body);
        EXPECT_EQ(answer["responseCode"], 400) << body;
    }
    // The code alone would not show that the join had no effect. The untouched sign-up bonus of
    // 100 does, because joining tournament 1 costs 5.
    const nlohmann::json balance = core.Call("user/master/data", {}, token)["data"]["user_details"];
    EXPECT_EQ(balance["cash_bonus"], 100) << "no fee was taken";
}

TEST(RouteChecksTest, UnknownPathsAndMethodsAnswerWithAnEnvelope) {
    CoreHarness core;
    // Here the HTTP status carries the error as well as the envelope. An unknown path gives 404,
    // and a known path called with the wrong method gives 405, as with PUT on config/get.
    const struct {
        const char* method;
        const char* target;
        unsigned status;
        int code;
    } cases[] = {
        {"POST", "/api/no/such/method?", 404, 404},
        {"POST", "/api/?", 404, 404},
        {"GET", "/api/config/get/extra?", 404, 404},
        {"PUT", "/api/config/get?", 405, 405},
        {"GET", "/index.html", 404, 404},
        {"GET", "/admin/ban", 405, 405},
    };
    for (const auto& c : cases) {
        const HttpResponse response =
            core.server.HandleHttp(HttpRequest{c.method, c.target, {}, {}, {}, {}, true, {}});
        EXPECT_EQ(response.status, c.status) << c.target;
        const nlohmann::json answer = nlohmann::json::parse(response.body);
        EXPECT_EQ(answer["responseCode"], c.code) << c.target;
        EXPECT_FALSE(answer["responseMessage"].get<std::string>().empty());
    }
}

TEST(RouteChecksTest, ConfigAnswersWithoutALogin) {
    CoreHarness core;
    // The empty token is the point of the test: a client can fetch the configuration before it has
    // signed in.
    const nlohmann::json answer = core.Call("config/get", {}, {}, "GET");
    ASSERT_EQ(answer["responseCode"], 100001);
    EXPECT_EQ(answer["data"]["android_build_version"], "1.0.93");
    EXPECT_EQ(answer["data"]["server_maintenance_start_time"], 0);
    // The expected time is read from the harness clock, not the system clock, which is why an
    // exact match can be asked for.
    EXPECT_EQ(answer["data"]["current_time"], core.clock.UnixSeconds());
}

}  // namespace
}  // namespace Zorvik::Server::Testing
