/*
 * Plays bot-filled matches against a server core driven directly through CoreHarness, and checks
 * what clients and accounts see afterwards. A run logs a guest in, opens its socket, joins a
 * tournament and then hands over to ScriptedPlayer, which returns the result and the dice. The
 * socket must be open before the join, since the match reports back through it. Time moves when a
 * test advances the harness, so requests can be placed in the exact gap between two match phases.
 */
#include <gtest/gtest.h>

#include "PushHub.h"
#include "game/MatchRoom.h"
#include "support/Harness.h"
#include "support/ScriptedPlayer.h"

namespace Zorvik::Server::Testing {
namespace {

using namespace std::chrono_literals;

// Everything but the seed is fixed here, so two cores built from these options differ in nothing
// else.
ServerOptions BotOptions(std::uint64_t seed) {
    ServerOptions options = TestOptions();
    options.seed = seed;
    options.fillWithBotsSeconds = 0;
    options.registrationSeconds = 5;
    options.matchTimeSeconds = 120;
    return options;
}

// The result stays empty when the match did not end, so tests assert on it before they dereference
// it.
struct PlayedMatch {
    std::optional<nlohmann::json> complete;
    std::vector<int> dice;
    std::string userId;
};

// The join is checked with EXPECT rather than ASSERT because gtest's fatal assertions need a
// function returning void, and this one returns the match.
PlayedMatch PlayAgainstBots(CoreHarness& core, int tournamentId,
                            std::optional<int> askedDice = std::nullopt) {
    const std::string token = core.GuestLogin("device-1");
    const ConnectionId socket = *core.OpenSocket(token);
    EXPECT_EQ(core.Call("tournament/join", {{"tournament_id", std::to_string(tournamentId)}},
                        token)["responseCode"],
              100001);
    ScriptedPlayer player(core, token, socket);
    player.askedDice = askedDice;
    PlayedMatch played;
    played.complete = player.PlayToEnd();
    played.dice = player.MyDice();
    played.userId = player.UserId();
    return played;
}

TEST(MatchFlowTest, ABotFilledMatchEndsWithRanksAndCreditsTheWinnings) {
    CoreHarness core(BotOptions(42));
    const PlayedMatch played = PlayAgainstBots(core, 2);
    ASSERT_TRUE(played.complete) << "the match did not end";
    const nlohmann::json& players = (*played.complete)["active_player_list"];
    ASSERT_EQ(players.size(), 4u);
    const auto me = std::find_if(players.begin(), players.end(),
                                 [&](const nlohmann::json& p) { return p["user_id"] == played.userId; });
    ASSERT_NE(me, players.end());
    const int rank = (*me)["rank"].get<int>();
    const double won = (*me)["amount_won"].get<double>();
    // Prizes are indexed by rank minus one: rank 2 reads prizes[1], which is 6, and rank 4 reads
    // 0.
    const double prizes[] = {9, 6, 3, 0};
    EXPECT_DOUBLE_EQ(won, prizes[rank - 1]);

    // The same device id leads back to the account that played, so the checks below read its
    // stored state.
    const std::string token = core.GuestLogin("device-1");
    const nlohmann::json details = core.Call("user/master/data", {}, token)["data"];
    EXPECT_EQ(details["user_details"]["total_winnings"], won);
    EXPECT_EQ(details["user_details"]["cash_bonus"], 95.0);
    EXPECT_EQ(details["user_details"]["total_match_played"], 1);
    EXPECT_EQ(details["user_details"]["game_win_count"], rank == 1 ? 1 : 0);
    EXPECT_EQ(details["room_active"]["room_id"], 0);
    const nlohmann::json history = core.Call("user/game/history", {}, token)["data"]["game_list"];
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["game_id"], (*played.complete)["room_id"]);
    EXPECT_EQ(history[0]["rank"], rank);
    const auto ledger = core.server.State().wallet.LedgerOf(played.userId);
    // A last place wins 0 and gets no winnings entry, which leaves the entry fee as the newest
    // line of the ledger.
    EXPECT_EQ(ledger.back().kind, won > 0 ? "winnings" : "entry_fee");
}

TEST(MatchFlowTest, TheSameSeedPlaysTheSameMatch) {
    CoreHarness first(BotOptions(7));
    CoreHarness second(BotOptions(7));
    CoreHarness other(BotOptions(8));
    const PlayedMatch a = PlayAgainstBots(first, 1);
    const PlayedMatch b = PlayAgainstBots(second, 1);
    const PlayedMatch c = PlayAgainstBots(other, 1);
    ASSERT_TRUE(a.complete && b.complete && c.complete);
    EXPECT_EQ(a.dice, b.dice);
    // The whole result is compared, so the room and user ids inside it must repeat for a seed as
    // well as the dice and ranks.
    EXPECT_EQ(*a.complete, *b.complete);
    EXPECT_NE(a.dice, c.dice);
}

TEST(MatchFlowTest, TheChosenDiceValueCountsOnlyWhenTheServerAllowsIt) {
    for (const bool allowed : {false, true}) {
        ServerOptions options = BotOptions(3);
        options.allowDebugDice = allowed;
        CoreHarness core(options);
        const PlayedMatch played = PlayAgainstBots(core, 1, 5);
        ASSERT_TRUE(played.complete);
        // all_of is true for an empty list, and a very short run could be all fives by luck, so a
        // minimum number of throws is required first.
        ASSERT_GE(played.dice.size(), 5u);
        const bool allFives =
            std::all_of(played.dice.begin(), played.dice.end(), [](int d) { return d == 5; });
        EXPECT_EQ(allFives, allowed);
    }
}

TEST(MatchFlowTest, ARollBeforePlayBeginsIsRefusedAndTheRoomStateWaitsForTheFirstTurn) {
    CoreHarness core(BotOptions(5));
    const std::string token = core.GuestLogin("device-1");
    const ConnectionId socket = *core.OpenSocket(token);
    ASSERT_EQ(core.Call("tournament/join", {{"tournament_id", "1"}}, token)["responseCode"], 100001);
    // Up to 100 steps of 100 ms give the room 10 seconds to start, against a registration time of
    // 5. Stopping at the first GameStart leaves the core in the gap before play begins.
    for (int step = 0; step < 100 && core.out.PushesOfType(socket, MatchEventType::GameStart).empty(); ++step)
        core.Advance(100ms);
    ASSERT_EQ(core.out.PushesOfType(socket, MatchEventType::GameStart).size(), 1u);
    const auto send = [&](const char* action) {
        core.server.OnSocketText(
            socket,
            nlohmann::json({{"method", "POST"}, {"action", action}, {"headers", {{"access_token", token}}}})
                .dump());
    };
    // Both requests arrive in that gap but fare differently: the rejoin is held and answered
    // later, while the throw is refused at once.
    send("sockets/room/rejoin");
    send("sockets/dice/throw");
    const auto refused = core.out.PushesOfType(socket, MatchEventType::RequestRefused);
    ASSERT_EQ(refused.size(), 1u);
    const nlohmann::json& refusal = refused[0]["socketData"]["data"];
    EXPECT_EQ(refusal["action"], "sockets/dice/throw");
    EXPECT_EQ(refusal["message"], "play has not begun");
    EXPECT_TRUE(core.out.PushesOfType(socket, MatchEventType::RoomStateResponse).empty());

    for (int step = 0; step < 100 && core.out.PushesOfType(socket, MatchEventType::RoomStateResponse).empty();
         ++step)
        core.Advance(100ms);
    const auto states = core.out.PushesOfType(socket, MatchEventType::RoomStateResponse);
    ASSERT_EQ(states.size(), 1u);
    const nlohmann::json& state = states[0]["socketData"]["data"];
    EXPECT_EQ(state["is_game_started"], true);
    // A full turn time left shows that the held answer describes the moment the turn began, not
    // the moment of the request.
    EXPECT_EQ(state["remaining_time"], state["turn_time"]) << "the first turn has just begun";
}

TEST(MatchFlowTest, MatchRequestsWithoutARoomAnswerInvalidRoom) {
    CoreHarness core;
    const std::string token = core.GuestLogin("device-1");
    const ConnectionId socket = *core.OpenSocket(token);
    core.server.OnSocketText(socket, R"({"method":"POST","action":"sockets/room/rejoin"})");
    EXPECT_EQ(core.out.PushesOfType(socket, MatchEventType::InvalidRoom).size(), 1u);
    // None of these may produce a push. The count at the end of the test covers pushes of every
    // type, so a reply to a single one would raise it above 1.
    for (const char* junk : {"", "not json", "[1,2]", R"({"action":5})", R"({"action":"sockets/unknown"})"}) {
        core.server.OnSocketText(socket, junk);
    }
    // Another user's token inside the message is not this socket's to use.
    const std::string other = core.GuestLogin("device-2");
    core.server.OnSocketText(socket, nlohmann::json({{"method", "POST"},
                                                     {"action", "sockets/room/rejoin"},
                                                     {"headers", {{"access_token", other}}}})
                                         .dump());
    EXPECT_EQ(core.out.Pushes(socket).size(), 1u);
}

}  // namespace
}  // namespace Zorvik::Server::Testing
