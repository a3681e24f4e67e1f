/*
 * Runs a listening server and talks to it as clients do, over HTTP and WebSocket. The fixture owns
 * the server and offers helpers for REST and admin calls; derived fixtures change only the options
 * or the core handoff. A typical test logs in a guest, connects a socket with the token, triggers
 * something over REST and waits for the push it causes. Match phases follow the server's clock,
 * which tests advance by hand, while waits on sockets take real time. The later tests spread
 * players over several loops to check ordering and payouts across them.
 */
#include <gtest/gtest.h>

#include "FormBody.h"
#include "PushHub.h"
#include "game/MatchRoom.h"
#include "support/Harness.h"
#include "support/TestClient.h"

namespace Zorvik::Server::Testing {
namespace {

using namespace std::chrono_literals;

// The longest real time to wait for a push or a close. It is an upper bound, so a passing test
// normally spends far less.
constexpr auto kWait = 5s;

class NetworkTest : public ::testing::Test {
protected:
    // The defaults let plain TEST_F tests build the fixture without arguments, while derived
    // fixtures pass their own values up.
    explicit NetworkTest(ServerOptions options = TestOptions(), CoreHandoff handoff = CoreHandoff::Queued)
        : server_(std::move(options), handoff) {}

    // Fields travel form-encoded in the body whatever the method, and an empty token sends no
    // access_token header at all.
    HttpReply Api(const std::string& path, const Fields& fields, const std::string& token = {},
                  const std::string& method = "POST") {
        Headers headers;
        if (!token.empty()) headers.push_back({"access_token", token});
        return HttpCall(server_.Port(), method, "/api/" + path + "?", FormEncode(fields), headers);
    }

    // Unlike Api, this sends the token header even when the token is empty, so that case reaches
    // the server as an empty value.
    HttpReply Admin(const std::string& action, const Fields& fields, const std::string& adminToken) {
        return HttpCall(server_.Port(), "POST", "/admin/" + action, FormEncode(fields),
                        {{"admin_token", adminToken}});
    }

    // The device name selects the account: different names give different users, and a ban on the
    // user also holds for a new login from that device.
    std::string Guest(const std::string& device) {
        const HttpReply reply = Api("user/login", {{"login_type", "4"}, {"device_id", device}});
        return reply.envelope["data"]["access_token"].get<std::string>();
    }

    std::string UserId(const std::string& token) {
        return Api("user/details", {}, token, "GET").envelope["data"]["user_id"].get<std::string>();
    }

    // gtest builds a new fixture for each test, so every test gets its own server and can reuse
    // device names such as net-1.
    RunningServer server_;
};

TEST_F(NetworkTest, RestAnswersCarryTheEnvelope) {
    const HttpReply login = Api("user/login", {{"login_type", "4"}, {"device_id", "net-1"}});
    ASSERT_EQ(login.status, 200);
    ASSERT_EQ(login.envelope["responseCode"], 100001);
    const std::string token = login.envelope["data"]["access_token"];

    // The client sends GET requests with their parameters in the body.
    const HttpReply data =
        Api("user/master/data", {{"session_id", "s"}, {"build_id", "1.0.93 (57)"}}, token, "GET");
    EXPECT_EQ(data.envelope["responseCode"], 100001);
    EXPECT_EQ(data.envelope["data"]["user_details"]["user_id"], login.envelope["data"]["user_id"]);

    // The token is valid here, so the 404 is about the path alone. It appears both as the HTTP
    // status and in the envelope.
    const HttpReply unknown = Api("no/such/path", {}, token);
    EXPECT_EQ(unknown.status, 404);
    EXPECT_EQ(unknown.envelope["responseCode"], 404);

    // A token the server does not know is reported in the envelope only: the HTTP status stays 200
    // while responseCode is 202.
    const HttpReply refused = Api("user/master/data", {}, "bad-token", "GET");
    EXPECT_EQ(refused.status, 200);
    EXPECT_EQ(refused.envelope["responseCode"], 202);

    // The token is good and the tournament exists, but the parameters come as JSON instead of form
    // fields, and that alone turns the join into a 400.
    const HttpReply json = HttpCall(server_.Port(), "POST", "/api/tournament/join?", R"({"tournament_id":1})",
                                    {{"access_token", token}, {"Content-Type", "application/json"}});
    EXPECT_EQ(json.envelope["responseCode"], 400);
}

TEST_F(NetworkTest, AMalformedRequestIsAnsweredWith400AndItsConnectionClosed) {
    const std::string head = "POST /api/config/get? HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    // A second request rides behind each one, as a smuggler would place it.
    const std::string smuggled = "GET /api/config/get? HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // Each case leaves the end of the request in doubt or breaks its syntax. With lengths 4 and 6
    // over the body "abcd", one reading stops after the body and the other also swallows "GE" from
    // the request behind it.
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"a Content-Length that is no number", head + "Content-Length: 4x\r\n\r\nabcd" + smuggled},
        {"two different Content-Lengths",
         head + "Content-Length: 4\r\nContent-Length: 6\r\n\r\nabcd" + smuggled},
        {"Content-Length and Transfer-Encoding",
         head + "Content-Length: 5\r\nTransfer-Encoding: chunked\r\n\r\n0\r\n\r\n" + smuggled},
        {"a chunk size that is no number",
         head + "Transfer-Encoding: chunked\r\n\r\nzz\r\nabcd\r\n0\r\n\r\n" + smuggled},
        {"an HTTP/0.9 request line", "GET /api/config/get?\r\n" + smuggled},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string reply = RawExchange(server_.Port(), c.bytes, kWait);
        EXPECT_TRUE(reply.starts_with("HTTP/1.1 400 ")) << reply;
        EXPECT_NE(reply.find(R"("responseCode":400)"), std::string::npos) << reply;
        // The search starts at offset 1 to step over the reply's own status line at offset 0. A
        // second status line would mean that the trailing bytes had been taken as a request.
        EXPECT_EQ(reply.find("HTTP/1.1", 1), std::string::npos)
            << "only the bad request is answered: " << reply;
    }
}

TEST_F(NetworkTest, TheSocketAdmitsOnlyALiveToken) {
    const std::string token = Guest("net-1");
    const std::string other = Guest("net-2");
    // A token may come in the query, in the header or in both, but two must agree. In the "both,
    // different" case each token is live, so the 401 comes from the mismatch. The last case has a
    // live token too and fails on its path.
    const struct {
        const char* what;
        std::string target;
        std::string header;
        int status;
    } cases[] = {
        {"query token", "/ws?access_token=" + token, "", 101},
        {"header token", "/ws", token, 101},
        {"both, equal", "/ws?access_token=" + token, token, 101},
        {"both, different", "/ws?access_token=" + token, other, 401},
        {"no token", "/ws", "", 401},
        {"bad token", "/ws?access_token=forged", "", 401},
        {"other path", "/socket?access_token=" + token, "", 404},
    };
    // Each case needs a client of its own, since a successful upgrade leaves the connection open
    // as a socket. Connect returns the HTTP status, where 101 means the upgrade was accepted.
    for (const auto& c : cases) {
        SocketClient client;
        EXPECT_EQ(client.Connect(server_.Port(), c.target, c.header), c.status) << c.what;
    }
}

TEST_F(NetworkTest, LobbyPushesReachTheSocketAndLogoutClosesIt) {
    const std::string token = Guest("net-1");
    const std::string userId = UserId(token);
    SocketClient client;
    ASSERT_EQ(client.Connect(server_.Port(), "/ws?access_token=" + token), 101);
    ASSERT_EQ(Api("tournament/join", {{"tournament_id", "1"}}, token).envelope["responseCode"], 100001);

    // The join changes the balance and the number of joined players, and both changes are pushed
    // to the socket without the client asking.
    const auto wallet = client.WaitFor(PushEvent::WalletBalanceUpdated, kWait);
    ASSERT_TRUE(wallet);
    EXPECT_EQ((*wallet)["event_name"], "WalletBalanceUpdated");
    EXPECT_EQ((*wallet)["socketData"]["data"]["user_id"], userId);
    EXPECT_EQ((*wallet)["socketData"]["data"]["cash_bonus"], 95);
    const auto count = client.WaitFor(PushEvent::TournamentDataUpdate, kWait);
    ASSERT_TRUE(count);
    EXPECT_EQ((*count)["socketData"]["data"]["joined_player_count"], 1);

    // Logging out does two things that are checked in turn: it closes the open socket with a
    // normal code, and it ends the token, so a new upgrade with it gets 401.
    ASSERT_EQ(Api("user/logout", {}, token).envelope["responseCode"], 100001);
    int code = 0;
    EXPECT_TRUE(client.WaitClosed(kWait, &code));
    EXPECT_EQ(code, CloseCode::Normal);
    SocketClient again;
    EXPECT_EQ(again.Connect(server_.Port(), "/ws?access_token=" + token), 401);
}

// Two users are needed because a ban closes the banned user's socket. The watcher receives the
// general notices and is still connected afterwards for the forced logout.
TEST_F(NetworkTest, TheAdminInterfaceNeedsItsTokenAndSendsTheNotices) {
    const std::string token = Guest("net-1");
    const std::string userId = UserId(token);
    const std::string bystander = Guest("net-2");
    SocketClient client;
    SocketClient watcher;
    ASSERT_EQ(client.Connect(server_.Port(), "/ws?access_token=" + token), 101);
    ASSERT_EQ(watcher.Connect(server_.Port(), "/ws?access_token=" + bystander), 101);

    EXPECT_EQ(Admin("ban", {{"user_id", userId}}, "").envelope["responseCode"], 403);
    EXPECT_EQ(Admin("ban", {{"user_id", userId}}, "wrong-token").envelope["responseCode"], 403);
    // With the right token an unknown action gives 404, which sets it apart from the 403 of a
    // missing or wrong token.
    EXPECT_EQ(Admin("no-such-action", {}, server_.AdminToken()).envelope["responseCode"], 404);

    // The time is taken from the server's own clock, which tests can move, and lies one hour (3600
    // seconds) ahead of it.
    const std::int64_t start = server_.Clock().UnixSeconds() + 3600;
    ASSERT_EQ(Admin("maintenance", {{"start_time", std::to_string(start)}}, server_.AdminToken())
                  .envelope["responseCode"],
              100001);
    const auto maintenance = watcher.WaitFor(PushEvent::ServerMaintenance, kWait);
    ASSERT_TRUE(maintenance);
    EXPECT_EQ((*maintenance)["socketData"]["data"]["server_maintenance_start_time"], start);
    // The notice is also kept as state: a client that was not connected for the push finds the
    // same start time in config/get, which needs no login.
    EXPECT_EQ(Api("config/get", {}, {}, "GET").envelope["data"]["server_maintenance_start_time"], start);

    ASSERT_EQ(
        Admin("update-available", {{"version", "1.0.94"}}, server_.AdminToken()).envelope["responseCode"],
        100001);
    EXPECT_TRUE(watcher.WaitFor(PushEvent::UpdateAvailable, kWait));
    EXPECT_EQ(Api("config/get", {}, {}, "GET").envelope["data"]["android_build_version"], "1.0.94");

    ASSERT_EQ(Admin("ban", {{"user_id", userId}}, server_.AdminToken()).envelope["responseCode"], 100001);
    // The ban notice has to arrive before the close, or the client would lose its socket without
    // learning why.
    const auto banned = client.WaitFor(PushEvent::PlayerBanned, kWait);
    ASSERT_TRUE(banned);
    EXPECT_EQ((*banned)["socketData"]["data"]["user_id"], userId);
    int code = 0;
    EXPECT_TRUE(client.WaitClosed(kWait, &code));
    EXPECT_EQ(code, CloseCode::PolicyViolation);
    // The ban works on both levels: the existing token is answered with 202, and the device cannot
    // obtain a new one, which gives 403.
    EXPECT_EQ(Api("user/details", {}, token).envelope["responseCode"], 202);
    EXPECT_EQ(Api("user/login", {{"login_type", "4"}, {"device_id", "net-1"}}).envelope["responseCode"], 403);

    // UserId needs the bystander's token to be live, and as an argument it is evaluated before the
    // logout request goes out.
    ASSERT_EQ(
        Admin("logout", {{"user_id", UserId(bystander)}}, server_.AdminToken()).envelope["responseCode"],
        100001);
    EXPECT_TRUE(watcher.WaitFor(PushEvent::Logout, kWait));
    EXPECT_TRUE(watcher.WaitClosed(kWait));
}

// With these values a user's third socket is one too many, and an idle time of one second can run
// out in real time within a test.
ServerOptions SocketLimitOptions() {
    ServerOptions options = TestOptions();
    options.maxSocketsPerUser = 2;
    options.socketIdleTime = 1s;
    return options;
}

class NetworkSocketLimitTest : public NetworkTest {
protected:
    // The server is a member of the base class, so its options have to be handed over in the
    // constructor; they cannot be set from a test body.
    NetworkSocketLimitTest() : NetworkTest(SocketLimitOptions()) {}
};

TEST_F(NetworkSocketLimitTest, AUsersNewSocketPastTheLimitClosesTheOldest) {
    const std::string token = Guest("net-1");
    SocketClient oldest;
    SocketClient middle;
    SocketClient newest;
    ASSERT_EQ(oldest.Connect(server_.Port(), "/ws?access_token=" + token), 101);
    ASSERT_EQ(middle.Connect(server_.Port(), "/ws?access_token=" + token), 101);
    ASSERT_EQ(newest.Connect(server_.Port(), "/ws?access_token=" + token), 101);
    // The newcomer is admitted and the oldest socket gives way, with the same close code that a
    // ban uses.
    int code = 0;
    EXPECT_TRUE(oldest.WaitClosed(kWait, &code));
    EXPECT_EQ(code, CloseCode::PolicyViolation);

    // With this one, three sockets are open again (middle, newest and this), which would break a
    // limit of 2 if it were counted over the whole server.
    SocketClient otherUser;
    ASSERT_EQ(otherUser.Connect(server_.Port(), "/ws?access_token=" + Guest("net-2")), 101)
        << "the limit is per user";
    // One join must reach both remaining sockets. That shows that pushes go to each socket of a
    // user and that only the oldest was closed.
    ASSERT_EQ(Api("tournament/join", {{"tournament_id", "1"}}, token).envelope["responseCode"], 100001);
    EXPECT_TRUE(middle.WaitFor(PushEvent::WalletBalanceUpdated, kWait));
    EXPECT_TRUE(newest.WaitFor(PushEvent::WalletBalanceUpdated, kWait));
}

TEST_F(NetworkSocketLimitTest, ASilentSocketIsClosedWhileOneThatAnswersPingsStays) {
    const std::string silentToken = Guest("net-1");
    const std::string liveToken = Guest("net-2");
    SocketClient silent;
    SocketClient live;
    ASSERT_EQ(silent.Connect(server_.Port(), "/ws?access_token=" + silentToken), 101);
    ASSERT_EQ(live.Connect(server_.Port(), "/ws?access_token=" + liveToken), 101);
    // Only `live` reads, and so answers the server's pings, through three idle times.
    for (int i = 0; i < 30; ++i) live.Next(100ms);

    EXPECT_TRUE(silent.WaitClosed(kWait));
    // A socket that merely looks open is not enough, so the live one must still deliver a push
    // after the silent one has gone.
    ASSERT_EQ(Api("tournament/join", {{"tournament_id", "1"}}, liveToken).envelope["responseCode"], 100001);
    EXPECT_TRUE(live.WaitFor(PushEvent::WalletBalanceUpdated, kWait));
}

TEST_F(NetworkTest, ADeeplyNestedSocketMessageIsDroppedAndTheServerKeepsServing) {
    const std::string token = Guest("net-1");
    SocketClient client;
    ASSERT_EQ(client.Connect(server_.Port(), "/ws?access_token=" + token), 101);
    // Each level costs an opening and a closing bracket, so the bodies come to about 60,000 and
    // 16,000 bytes, which puts them under different size limits.
    const struct {
        const char* what;
        int depth;
    } cases[] = {
        {"a body 30,000 deep, under the frame limit", 30000},
        {"a body 8,000 deep, under the message limit", 8000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        client.SendText(R"({"action":"sockets/room/rejoin","body":)" + std::string(c.depth, '[') +
                        std::string(c.depth, ']') + "}");
        // A shallow request follows on the same socket. The user has joined no room, so
        // InvalidRoom is the expected answer, and its arrival shows that the socket and its loop
        // survived the deep message.
        client.Send({{"action", "sockets/room/rejoin"}, {"body", nlohmann::json::object()}});
        const auto invalid = client.WaitFor(MatchEventType::InvalidRoom, kWait);
        ASSERT_TRUE(invalid) << "the server stopped answering";
        EXPECT_EQ(Api("user/details", {}, token).envelope["responseCode"], 100001);
    }
}

// Registration lasts 2 seconds of the server's clock. The room tests below advance the clock by
// exactly that much to start their matches, so the two values must change together.
ServerOptions MatchOptions() {
    ServerOptions options = TestOptions();
    options.fillWithBotsSeconds = 0;
    options.registrationSeconds = 2;
    options.matchTimeSeconds = 120;
    return options;
}

class NetworkMatchTest : public NetworkTest {
protected:
    NetworkMatchTest() : NetworkTest(MatchOptions()) {}
};

TEST_F(NetworkMatchTest, AScriptedClientPlaysABotMatchToItsResult) {
    const std::string token = Guest("net-1");
    const std::string userId = UserId(token);
    SocketClient client;
    ASSERT_EQ(client.Connect(server_.Port(), "/ws", token), 101);
    ASSERT_EQ(Api("tournament/join", {{"tournament_id", "2"}}, token).envelope["responseCode"], 100001);

    // A null body leaves the key out of the message altogether, while an object is sent along as
    // "body".
    const auto send = [&](const char* action, nlohmann::json body) {
        nlohmann::json message = {
            {"method", "POST"}, {"action", action}, {"headers", {{"access_token", token}}}};
        if (!body.is_null()) message["body"] = std::move(body);
        client.Send(message);
    };
    // This stays empty until GameStart names the first player, so the client throws no dice before
    // then.
    std::string turn;
    bool started = false;
    std::optional<nlohmann::json> complete;
    // The step limit ends the test with a failure instead of a hang if the match never completes.
    for (int step = 0; step < 40000 && !complete; ++step) {
        // All waiting pushes are handled before the client acts, so it decides on the latest turn
        // it knows. Each 50th step waits up to 20 ms for a push, the others 1 ms.
        while (auto push = client.Next(step % 50 == 0 ? 20ms : 1ms)) {
            const nlohmann::json& data = (*push)["socketData"]["data"];
            switch (EventTypeOf(*push)) {
                case MatchEventType::GameStart:
                    started = true;
                    turn = data["player_turn"];
                    send("sockets/room/rejoin", nullptr);
                    break;
                case MatchEventType::TurnUpdate:
                    turn = data["player_turn"];
                    break;
                case MatchEventType::DiceThrowResponse:
                    if (data["user_id"] == userId && data["can_move_token"].get<bool>()) {
                        // The client does not work out which pawn may move; it offers all four and
                        // leaves the choice to the server. Answers to the moves that do not count
                        // fall into the default branch.
                        for (int pawn = 1; pawn <= 4; ++pawn) send("sockets/token/move", {{"pawn_id", pawn}});
                    }
                    break;
                case MatchEventType::MatchComplete:
                    complete = data;
                    break;
                default:
                    break;
            }
        }
        // On another player's turn each step moves the clock by 250 ms, so four steps make a
        // second. On ours only each 20th step does, so a second takes 80 steps.
        const bool myTurn = turn == userId;
        // The throw is repeated on each step of our turn, even if one is already under way, so the
        // client need not track whether the server expects a throw or a move.
        if (myTurn && !complete) send("sockets/dice/throw", nullptr);
        // While it is our turn the clock mostly waits for the server's answer, so a slow run cannot time us
        // out.
        if (!myTurn || step % 20 == 0) server_.Clock().Advance(250ms);
    }
    ASSERT_TRUE(started);
    ASSERT_TRUE(complete) << "the match did not end";
    const nlohmann::json& players = (*complete)["active_player_list"];
    ASSERT_EQ(players.size(), 4u);
    // The value -1 marks a player missing from the result. It fails the check below, while a real
    // prize of 0 passes.
    double won = -1;
    for (const auto& player : players) {
        if (player["user_id"] == userId) won = player["amount_won"].get<double>();
    }
    ASSERT_GE(won, 0);
    const HttpReply data = Api("user/master/data", {}, token, "GET");
    EXPECT_EQ(data.envelope["data"]["user_details"]["total_winnings"], won);
    EXPECT_EQ(data.envelope["data"]["user_details"]["total_match_played"], 1);
}

// Players whose sockets sit on different loops, each with its own token and socket.
struct NetPlayer {
    std::string token;
    std::string userId;
    // Holding the client by pointer keeps it at a fixed address when the player is moved into a
    // vector, so raw pointers taken from it later stay valid.
    std::unique_ptr<SocketClient> socket;

    // The token in the message must belong to the same user as the socket, which is why both are
    // kept together here. A body is sent each time, empty by default.
    void Send(std::string_view action, nlohmann::json body = nlohmann::json::object()) const {
        socket->Send({{"method", "POST"},
                      {"action", action},
                      {"headers", {{"access_token", token}}},
                      {"body", std::move(body)}});
    }
};

// Pushes of one type on a socket until `count` of them came, or the wait ran out; other pushes are skipped.
std::vector<nlohmann::json> Collect(SocketClient& socket, int eventType, std::size_t count) {
    std::vector<nlohmann::json> found;
    // One deadline covers the whole collection, not each push. On a timeout the list comes back
    // shorter than asked, so callers check its size.
    const auto deadline = std::chrono::steady_clock::now() + kWait;
    while (found.size() < count && std::chrono::steady_clock::now() < deadline) {
        // Skipped pushes are consumed and cannot be collected later, so calls for different types
        // must follow the order in which the pushes arrive.
        if (auto push = socket.Next(50ms); push && EventTypeOf(*push) == eventType)
            found.push_back((*push)["socketData"]["data"]);
    }
    return found;
}

TEST_F(NetworkMatchTest, EverySocketOfARoomGetsEachChatOnceAndAllInTheSameOrder) {
    // Four players with two sockets each: eight consecutive socket ids, two on each loop.
    std::vector<NetPlayer> players;
    std::vector<std::unique_ptr<SocketClient>> second;
    for (int k = 0; k < 4; ++k) {
        NetPlayer player{Guest("chat-" + std::to_string(k)), {}, std::make_unique<SocketClient>()};
        player.userId = UserId(player.token);
        ASSERT_EQ(player.socket->Connect(server_.Port(), "/ws", player.token), 101);
        players.push_back(std::move(player));
    }
    // The second sockets are opened in a separate pass, after all the first ones, so a player's
    // two sockets are four ids apart.
    for (const NetPlayer& player : players) {
        second.push_back(std::make_unique<SocketClient>());
        ASSERT_EQ(second.back()->Connect(server_.Port(), "/ws", player.token), 101);
    }
    for (const NetPlayer& player : players)
        ASSERT_EQ(Api("tournament/join", {{"tournament_id", "2"}}, player.token).envelope["responseCode"],
                  100001);
    // This matches the registration time of 2 seconds in MatchOptions and starts the room with its
    // four joined players.
    server_.Clock().Advance(2s);
    std::vector<SocketClient*> sockets;
    for (const NetPlayer& player : players) sockets.push_back(player.socket.get());
    for (const auto& socket : second) sockets.push_back(socket.get());
    // Each of the eight sockets must have seen the start before the first chat goes out; otherwise
    // one could miss early chats for reasons unrelated to ordering.
    for (SocketClient* socket : sockets) ASSERT_EQ(Collect(*socket, MatchEventType::GameStart, 1).size(), 1u);

    // Each player's chats come in on its own loop; the room, on one loop, relays them to all.
    constexpr int kChats = 30;
    for (int i = 1; i <= kChats; ++i) {
        // The id encodes sender and position: player 0 sends 101 to 130 and player 3 sends 401 to
        // 430. Sending in turns keeps the players' chats arriving side by side.
        for (std::size_t k = 0; k < players.size(); ++k)
            players[k].Send("sockets/send/room/chat",
                            {{"type", 1}, {"predefined_chat_id", 100 * (k + 1) + i}});
    }
    const auto chatIds = [](const std::vector<nlohmann::json>& chats) {
        std::vector<int> ids;
        for (const nlohmann::json& chat : chats) ids.push_back(chat["predefined_chat_id"].get<int>());
        return ids;
    };
    // Socket 0 provides the reference order of all 4 * 30 = 120 chats, against which the other
    // sockets are compared.
    std::vector<int> first = chatIds(Collect(*sockets[0], MatchEventType::RoomChat, 4 * kChats));
    ASSERT_EQ(first.size(), 4u * kChats);
    // Chats from different loops may reach the room in any order, but the room has relayed all of them before
    // it takes a chat sent once they came: a socket that got anything twice would see something else there.
    constexpr int kLast = 999;
    players[0].Send("sockets/send/room/chat", {{"type", 2}, {"predefined_chat_id", kLast}});
    EXPECT_EQ(chatIds(Collect(*sockets[0], MatchEventType::RoomChat, 1)), std::vector<int>{kLast});
    first.push_back(kLast);
    for (std::size_t k = 0; k < players.size(); ++k) {
        // One player's chats keep the order they were sent in.
        std::vector<int> own;
        // Integer division recovers the sender: 230 / 100 is 2, which is player 1. The closing
        // chat gives 999 / 100 = 9 and so belongs to no player's list.
        std::copy_if(first.begin(), first.end(), std::back_inserter(own),
                     [k](int id) { return id / 100 == static_cast<int>(k + 1); });
        ASSERT_EQ(own.size(), static_cast<std::size_t>(kChats));
        for (int i = 0; i < kChats; ++i) EXPECT_EQ(own[i], 100 * static_cast<int>(k + 1) + i + 1);
    }
    // The reference now holds 121 ids, the 120 chats and the closing one. A lost, repeated or
    // swapped chat on any other socket makes its list differ.
    for (std::size_t s = 1; s < sockets.size(); ++s)
        EXPECT_EQ(chatIds(Collect(*sockets[s], MatchEventType::RoomChat, 4 * kChats + 1)), first)
            << "socket " << s;
}

// Each room also runs with its loop waiting while the core pays the winner, so the prize's balance push races
// the result push the room's loop queued just before.
class NetworkMatchHandoffTest : public NetworkTest, public ::testing::WithParamInterface<CoreHandoff> {
protected:
    // GetParam is static in gtest's WithParamInterface, so it can be called here although that
    // base is constructed after NetworkTest.
    NetworkMatchHandoffTest() : NetworkTest(MatchOptions(), GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Handoffs, NetworkMatchHandoffTest,
                         ::testing::Values(CoreHandoff::Queued, CoreHandoff::Awaited),
                         [](const ::testing::TestParamInfo<CoreHandoff>& info) {
                             // The returned text becomes the last part of the test's name, where
                             // gtest wants distinct names made of letters, digits and underscores.
                             return info.param == CoreHandoff::Queued ? "Queued" : "Awaited";
                         });

TEST_P(NetworkMatchHandoffTest, RoomsEndingAtOnceOnDifferentLoopsEachPayTheirWinner) {
    // The winners' sockets come first, so their rooms go to four different loops; each leaver's socket sits
    // on another loop than its room.
    constexpr std::size_t kRooms = RunningServer::kLoops;
    std::vector<NetPlayer> winners;
    std::vector<NetPlayer> leavers;
    // All winners connect before the first leaver does, because the order of connecting decides
    // which loop a socket lands on.
    for (auto* group : {&winners, &leavers}) {
        for (std::size_t k = 0; k < kRooms; ++k) {
            NetPlayer player{Guest((group == &winners ? "win-" : "leave-") + std::to_string(k)),
                             {},
                             std::make_unique<SocketClient>()};
            player.userId = UserId(player.token);
            ASSERT_EQ(player.socket->Connect(server_.Port(), "/ws", player.token), 101);
            group->push_back(std::move(player));
        }
    }
    // Two-seat rooms are seated in joining order.
    for (std::size_t k = 0; k < kRooms; ++k) {
        // The leavers are shifted by one place: with four rooms, winner 0 meets leaver 1 and
        // winner 3 meets leaver 0. The winner joins first and so takes the first seat, and each
        // pair fills its room before the next pair joins.
        for (const NetPlayer* player : {&winners[k], &leavers[(k + 1) % kRooms]})
            ASSERT_EQ(
                Api("tournament/join", {{"tournament_id", "1"}}, player->token).envelope["responseCode"],
                100001);
    }
    server_.Clock().Advance(2s);
    // The leavers must see the start before they leave. The winners' own GameStart stays unread
    // and is skipped when their result is collected.
    for (const NetPlayer& player : leavers)
        ASSERT_EQ(Collect(*player.socket, MatchEventType::GameStart, 1).size(), 1u);
    // The leave requests go out back to back without waiting for answers, so the rooms finish
    // close together and their payouts meet in the core.
    for (const NetPlayer& player : leavers) player.Send("sockets/room/leave");

    for (const NetPlayer& winner : winners) {
        // The result first (the fee's balance before it is skipped), then the balance with the prize in it.
        ASSERT_EQ(Collect(*winner.socket, MatchEventType::MatchComplete, 1).size(), 1u) << winner.userId;
        const std::vector<nlohmann::json> balance =
            Collect(*winner.socket, PushEvent::WalletBalanceUpdated, 1);
        ASSERT_EQ(balance.size(), 1u) << winner.userId;
        // The pushed balance must already contain the prize of 9. The account read over REST below
        // has to agree with it, which would expose a prize paid twice or to the wrong winner.
        EXPECT_EQ(balance[0]["total_winnings"], 9) << winner.userId;
        const nlohmann::json details = Api("user/master/data", {}, winner.token, "GET").envelope["data"];
        EXPECT_EQ(details["user_details"]["total_winnings"], 9.0) << winner.userId;
        EXPECT_EQ(details["user_details"]["game_win_count"], 1) << winner.userId;
    }
    // Leaving early still counts as a played match: the leaver has one history entry, with rank 2
    // and nothing won.
    for (const NetPlayer& leaver : leavers) {
        const nlohmann::json history =
            Api("user/game/history", {}, leaver.token, "GET").envelope["data"]["game_list"];
        ASSERT_EQ(history.size(), 1u) << leaver.userId;
        EXPECT_EQ(history[0]["rank"], 2);
        EXPECT_EQ(history[0]["amount_won"], 0.0);
    }
}

}  // namespace
}  // namespace Zorvik::Server::Testing
