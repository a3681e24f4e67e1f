/*
 * Plays whole matches from the first roll to the result, with bots moved by the room itself and
 * human seats moved by a small scripted client. PlayOut alternates between advancing the clock and
 * letting that client react to its latest push, then hands back the log, the results and whether
 * the match ended. The first test replays the log against the rules and rebuilds the standings
 * from it, the second checks that a seed fixes the match, and the third covers a match without any
 * human.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "RoomHarness.h"
#include "game/MatchRoom.h"
#include "game/Rules.h"

namespace Zorvik::Server {
namespace {

using Testing::Bot;
using Testing::Human;
using Testing::json;
using Testing::MakeConfig;
using Testing::Ms;
using Testing::Push;
using Testing::RoomHarness;

// Plays a human seat as a client would: roll when the turn comes, move the most advanced legal token.
void ReactAs(RoomHarness& h, const std::string& userId) {
    // The client's only knowledge is the log. Each call sends one request at most, and nothing
    // reads the push it found after sending, because the log may have grown by then.
    const std::vector<Push>& log = h.Log();
    const auto latest =
        std::find_if(log.rbegin(), log.rend(), [&](const Push& p) { return p.userId == userId; });
    if (latest == log.rend()) return;
    const json& data = latest->data;
    // A turn update that names this player again, as after a six, calls for another roll just like
    // a fresh turn.
    if ((latest->eventType == MatchEventType::GameStart || latest->eventType == MatchEventType::TurnUpdate) &&
        data["player_turn"] == userId) {
        h.Send(userId, MatchAction::DiceThrow);
        return;
    }
    // When no token can move, the room passes the turn by itself, so a request here would be out
    // of place.
    if (latest->eventType != MatchEventType::DiceThrowResponse || data["user_id"] != userId ||
        data["can_move_token"] != true) {
        return;
    }
    // Before the first turn update every token is still in the base, which the zeroed positions
    // already say. After that the newest update alone counts, hence the break even if it has no
    // entry for this player.
    PawnPositions pawns{};
    for (auto it = log.rbegin(); it != log.rend(); ++it) {
        if (it->eventType != MatchEventType::TurnUpdate) continue;
        for (const json& entry : it->data["pawn_data"]) {
            if (entry["user_id"] == userId) pawns = entry["pawn_positions"].get<PawnPositions>();
        }
        break;
    }
    const std::vector<int> moves = LegalMoves(pawns, data["dice_value"]);
    if (!moves.empty()) h.Send(userId, MatchAction::TokenMove, {{"pawn_id", moves.back()}});
}

// Debug dice are switched off, so that the seed alone decides the rolls, and the match clock is
// set to 120 seconds to keep the run short.
RoomConfig BotMatchConfig(std::vector<Seat> seats, std::uint64_t seed) {
    RoomConfig config = MakeConfig(std::move(seats));
    config.matchTime = Ms{120000};
    config.allowDebugDice = false;
    config.seed = seed;
    return config;
}

// Holds copies, because the harness they come from is gone when PlayOut returns.
struct Played {
    std::vector<Push> log;
    std::vector<MatchResult> results;
    bool finished = false;
};

Played PlayOut(const RoomConfig& config) {
    RoomHarness h(config);
    h.Start();
    // The limit allows 4000 steps of 250 ms, which is 1000 seconds against a match clock of 120. A
    // match that gets stuck thus ends the loop and is reported as unfinished instead of hanging
    // the test.
    for (int step = 0; step < 4000 && !h.Room().Finished(); ++step) {
        h.Advance(Ms{250});
        for (const Seat& seat : config.seats) {
            if (!seat.isBot) ReactAs(h, seat.userId);
        }
    }
    return {h.Log(), h.Results(), h.Room().Finished()};
}

TEST(MatchPlayTest, HumanAgainstThreeBotsPlaysToMatchComplete) {
    const Played played = PlayOut(BotMatchConfig({Human("u1"), Bot("b2"), Bot("b3"), Bot("b4")}, 11));
    ASSERT_TRUE(played.finished);
    ASSERT_EQ(played.results.size(), 1u);
    ASSERT_FALSE(played.log.empty());
    EXPECT_EQ(played.log.back().eventType, MatchEventType::MatchComplete);

    // Replay the pushes and check every one against the rules.
    std::string turn;
    // The last roll is kept until its turn update arrives, since the update gives the squares but
    // not the dice.
    int dice = 0;
    std::map<std::string, int> points;
    std::map<std::string, int> kills;
    std::map<std::string, PawnPositions> pawns;
    int moves = 0;
    for (const Push& push : played.log) {
        ASSERT_EQ(push.userId, "u1") << "bots get no pushes";
        const json& data = push.data;
        if (push.eventType == MatchEventType::GameStart) turn = data["player_turn"];
        if (push.eventType == MatchEventType::DiceThrowResponse) {
            EXPECT_EQ(data["user_id"], turn);
            dice = data["dice_value"];
            EXPECT_GE(dice, 1);
            EXPECT_LE(dice, 6);
        }
        if (push.eventType != MatchEventType::TurnUpdate) continue;
        EXPECT_EQ(data["user_id"], turn);
        EXPECT_EQ(data["is_skip_turn"], false) << "nobody lets a turn run out";
        const std::string mover = data["user_id"];
        // The positions are those after the move, so they have to be stored before the checks on
        // the moved and captured tokens.
        for (const json& entry : data["pawn_data"]) pawns[entry["user_id"]] = entry["pawn_positions"];
        const int pawnId = data["pawn_id"];
        // A pawn id of 0 marks a turn that passed without a move.
        if (pawnId != 0) {
            ++moves;
            const int from = data["pawn_from"];
            const int to = data["pawn_to"];
            EXPECT_EQ(Destination(from, dice), to) << "from " << from << " with " << dice;
            EXPECT_EQ(pawns[mover][pawnId - 1], to);
            if (!data["attack_data"].empty()) {
                EXPECT_FALSE(IsSafePosition(to)) << "capture on a safe square";
            }
        }
        points[mover] = static_cast<int>(data["points"].get<double>());
        for (const json& attack : data["attack_data"]) {
            const std::string victim = attack["user_id"];
            EXPECT_EQ(pawns[victim][attack["pawn_id"].get<int>() - 1], kStartPosition);
            // A capture also costs the victim points, and the new figure stands only in the attack
            // entry.
            points[victim] = static_cast<int>(attack["points"].get<double>());
            ++kills[mover];
        }
        // Taken over last, because the checks above compare the update with the player whose turn
        // it was.
        turn = data["player_turn"];
    }
    // Guards against a replay that passes because hardly anything happened.
    EXPECT_GT(moves, 20);

    const json list = played.log.back().data["active_player_list"];
    ASSERT_EQ(list.size(), 4u);
    const std::vector<double> prizes = {50, 30, 20, 0};
    // A player who brings all tokens home wins whatever the points say, so the comparison between
    // first and second place is skipped in that case. The lower places are still ordered by
    // points.
    const bool homeWinner = AllHome(pawns[list[0]["user_id"]]);
    for (std::size_t k = 0; k < list.size(); ++k) {
        const std::string user = list[k]["user_id"];
        EXPECT_EQ(list[k]["rank"], static_cast<int>(k + 1));
        EXPECT_EQ(list[k]["amount_won"], prizes[k]);
        // Players who never scored or captured have no entry yet, and the map lookup supplies the
        // 0 expected of them.
        EXPECT_EQ(list[k]["points"], points[user]) << user;
        EXPECT_EQ(list[k]["kill_count"], kills[user]) << user;
        if (k > 0 && (k > 1 || !homeWinner)) {
            EXPECT_GE(list[k - 1]["points"], list[k]["points"]);
        }
        EXPECT_EQ(played.results[0].players[k].userId, user);
        EXPECT_EQ(played.results[0].players[k].amountWon, prizes[k]);
    }
}

TEST(MatchPlayTest, SameSeedSameMatch) {
    const std::vector<Seat> seats = {Human("u1"), Bot("b2"), Bot("b3"), Bot("b4")};
    // Compares event types and full contents, so a difference in one roll, position or time is
    // enough to tell two matches apart.
    const auto dump = [](const Played& played) {
        std::vector<std::string> lines;
        for (const Push& push : played.log)
            lines.push_back(std::to_string(push.eventType) + push.data.dump());
        return lines;
    };
    const Played once = PlayOut(BotMatchConfig(seats, 11));
    const Played again = PlayOut(BotMatchConfig(seats, 11));
    const Played other = PlayOut(BotMatchConfig(seats, 12));
    ASSERT_TRUE(once.finished);
    EXPECT_EQ(dump(once), dump(again));
    EXPECT_NE(dump(once), dump(other));
}

TEST(MatchPlayTest, BotsAloneFinishWithRanksAndPrizes) {
    const Played played = PlayOut(BotMatchConfig({Bot("b1"), Bot("b2"), Bot("b3"), Bot("b4")}, 5));
    ASSERT_TRUE(played.finished);
    // Bots receive no pushes, so the result handed over at the end is the sole evidence of this
    // match.
    EXPECT_TRUE(played.log.empty());
    ASSERT_EQ(played.results.size(), 1u);
    const MatchResult& result = played.results[0];
    EXPECT_EQ(result.roomId, 42);
    EXPECT_EQ(result.tournamentId, 7);
    ASSERT_EQ(result.players.size(), 4u);
    const std::vector<double> prizes = {50, 30, 20, 0};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(result.players[k].rank, static_cast<int>(k + 1));
        EXPECT_EQ(result.players[k].amountWon, prizes[k]);
        EXPECT_TRUE(result.players[k].isBot);
        EXPECT_FALSE(result.players[k].leftRoom);
    }
}

}  // namespace
}  // namespace Zorvik::Server
