/*
 * Pins down the behaviour of one match room: the order and content of its pushes, its timing, its
 * refusals, and the ways a match can end. The tests build a configuration, start a harness around
 * the room, step past the five seconds before play, and then roll chosen numbers for whoever is on
 * turn. Take empties the pushes gathered so far, so calling it before a step isolates what that
 * step causes. The seed picks the first player, so tests ask for the turn and work out the others
 * from it. Rolls and moves take no clock time, and time passes through Advance alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "RoomHarness.h"
#include "game/MatchRoom.h"

namespace Zorvik::Server {
namespace {

using Testing::Events;
using Testing::Human;
using Testing::json;
using Testing::MakeConfig;
using Testing::Ms;
using Testing::Push;
using Testing::RoomHarness;
using EventList = std::vector<std::pair<std::string, int>>;

// Suits rooms with two seats; any id but u1 gives u1.
std::string Other(const std::string& userId) { return userId == "u1" ? "u2" : "u1"; }

// Returns a JSON null when the player has no entry, which is how an update shows that someone has
// left the room.
json PawnsOf(const json& turnUpdate, const std::string& userId) {
    for (const json& entry : turnUpdate["pawn_data"]) {
        if (entry["user_id"] == userId) return entry["pawn_positions"];
    }
    return nullptr;
}

TEST(MatchRoomTest, ScriptedMatchPushesInOrder) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2")}));
    h.Start();
    std::vector<Push> pushes = h.Take();
    // Pushes go out in seat order, u1 before u2, whoever is on turn. Their content, by contrast,
    // is checked against first and second.
    ASSERT_EQ(Events(pushes), (EventList{{"u1", 2}, {"u2", 2}}));
    const json start = pushes[0].data;
    EXPECT_EQ(start["room_id"], 42);
    EXPECT_EQ(start["tournament_id"], 7);
    EXPECT_EQ(start["tournament_type"], 2);
    EXPECT_EQ(start["prize_pool"], 80.0);
    // Two players sit on opposite sides of the board, at places 1 and 3 rather than 1 and 2.
    EXPECT_EQ(start["home_position"], json({{"u1", 1}, {"u2", 3}}));
    EXPECT_EQ(start["game_start_time"].get<std::int64_t>() - start["event_time"].get<std::int64_t>(), 5);
    EXPECT_EQ(start["turn_time"], 10);
    EXPECT_EQ(start["remaining_time"], 0);
    EXPECT_EQ(start["max_gameplay_time"], 600);
    EXPECT_EQ(start["max_turn_skip_count"], 3);
    ASSERT_EQ(start["active_player_list"].size(), 2u);
    EXPECT_EQ(start["active_player_list"][1]["username"], "name-u2");
    EXPECT_EQ(start["active_player_list"][1]["pawn_positions"], json({0, 0, 0, 0}));
    EXPECT_EQ(start["active_player_list"][1]["points"], 0);
    const std::string first = start["player_turn"];
    const std::string second = Other(first);

    // The gameplay scene asks for the room before play begins: only the asker hears back, once the first
    // turn has started, so that the board it builds offers the die only when a roll counts.
    h.Send(second, MatchAction::RoomRejoin);
    EXPECT_TRUE(h.Take().empty());
    // Play begins exactly 5000 ms after the start, so the request stays unanswered one millisecond
    // before that.
    h.Advance(Ms{4999});
    EXPECT_TRUE(h.Take().empty());
    h.Advance(Ms{1});
    pushes = h.Take();
    ASSERT_EQ(Events(pushes), (EventList{{second, 9}}));
    EXPECT_EQ(pushes[0].data["player_turn"], first);
    EXPECT_EQ(pushes[0].data["is_game_started"], true);
    EXPECT_EQ(pushes[0].data["remaining_time"], 10);

    // The six brings a token from the base to square 1, not 6 squares on, and earns another roll.
    // The three takes it to 4 and ends the turn. With one token out, the points match its square.
    h.Roll(6);
    h.MovePawn(1);
    h.Roll(3);
    h.MovePawn(1);
    pushes = h.Take();
    ASSERT_EQ(
        Events(pushes),
        (EventList{{"u1", 3}, {"u2", 3}, {"u1", 4}, {"u2", 4}, {"u1", 3}, {"u2", 3}, {"u1", 4}, {"u2", 4}}));
    EXPECT_EQ(pushes[0].data, json({{"room_id", 42},
                                    {"user_id", first},
                                    {"dice_value", 6},
                                    {"can_move_token", true},
                                    {"six_roll_skip_turn", false}}));
    const json outOfBase = pushes[2].data;
    EXPECT_EQ(outOfBase["user_id"], first);
    EXPECT_EQ(outOfBase["pawn_id"], 1);
    EXPECT_EQ(outOfBase["pawn_from"], 0);
    EXPECT_EQ(outOfBase["pawn_to"], 1);
    EXPECT_EQ(outOfBase["points"], 1.0);
    EXPECT_EQ(outOfBase["player_turn"], first) << "a six earns another roll";
    EXPECT_EQ(outOfBase["is_skip_turn"], false);
    EXPECT_EQ(outOfBase["last_turn_update"], false);
    const json step = pushes[6].data;
    EXPECT_EQ(step["pawn_from"], 1);
    EXPECT_EQ(step["pawn_to"], 4);
    EXPECT_EQ(step["points"], 4.0);
    EXPECT_EQ(step["player_turn"], second);
    EXPECT_EQ(PawnsOf(step, first), json({4, 0, 0, 0}));
    EXPECT_EQ(PawnsOf(step, second), json({0, 0, 0, 0}));

    // No token can leave the base on a 5: the turn passes without a move request.
    h.Roll(5);
    pushes = h.Take();
    ASSERT_EQ(Events(pushes), (EventList{{"u1", 3}, {"u2", 3}, {"u1", 4}, {"u2", 4}}));
    EXPECT_EQ(pushes[0].data["can_move_token"], false);
    EXPECT_EQ(pushes[2].data["pawn_id"], 0);
    // This is the first update for the second player, and it names the one whose turn passed as
    // user_id and the one who is next as player_turn.
    EXPECT_EQ(pushes[2].data["user_id"], second);
    EXPECT_EQ(pushes[2].data["player_turn"], first);
    EXPECT_EQ(pushes[2].data["is_skip_turn"], false);

    h.Send(second, MatchAction::RoomChat, {{"type", 2}, {"predefined_chat_id", 3}});
    pushes = h.Take();
    ASSERT_EQ(Events(pushes), (EventList{{"u1", 19}, {"u2", 19}}));
    EXPECT_EQ(pushes[0].data,
              json({{"user_id", second}, {"room_id", 42}, {"type", 2}, {"predefined_chat_id", 3}}));

    // The departure leaves one player, which ends the match. Both hear of the departure, but the
    // result goes only to the player still seated, who wins 80 with 0 points against 4 because
    // leaving ranks below staying.
    h.Send(first, MatchAction::RoomLeave);
    pushes = h.Take();
    ASSERT_EQ(Events(pushes), (EventList{{"u1", 6}, {"u2", 6}, {second, 5}}));
    EXPECT_EQ(pushes[0].data, json({{"user_id", first}, {"room_id", 42}, {"points", 4}}));
    const json complete = pushes[2].data;
    EXPECT_EQ(complete["is_game_completed"], true);
    EXPECT_EQ(complete["tournament_type"], 2);
    ASSERT_EQ(complete["active_player_list"].size(), 2u);
    EXPECT_EQ(complete["active_player_list"][0]["user_id"], second);
    EXPECT_EQ(complete["active_player_list"][0]["rank"], 1);
    EXPECT_EQ(complete["active_player_list"][0]["amount_won"], 80.0);
    EXPECT_EQ(complete["active_player_list"][1]["user_id"], first);
    EXPECT_EQ(complete["active_player_list"][1]["rank"], 2);
    EXPECT_EQ(complete["active_player_list"][1]["points"], 4);
    EXPECT_EQ(complete["active_player_list"][1]["amount_won"], 0.0);
    ASSERT_EQ(h.Results().size(), 1u);
    EXPECT_TRUE(h.Results()[0].players[1].leftRoom);
    EXPECT_TRUE(h.Room().Finished());

    // After the end there is no board to rebuild, so the request gets event 7 in place of the room
    // state.
    h.Send(second, MatchAction::RoomRejoin);
    EXPECT_EQ(Events(h.Take()), (EventList{{second, 7}}));
}

TEST(MatchRoomTest, RoomStateAndRoomActiveMirrorTheMatch) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2")}));
    h.Start();
    EXPECT_EQ(h.Room().RoomActive("u1", h.Now()),
              json({{"room_id", 42}, {"game_start_remaining_time", 5}, {"gameplay_remaining_time", 600}}));
    // Somebody without a seat gets room_id 0, the same answer as when there is no room.
    EXPECT_EQ(h.Room().RoomActive("stranger", h.Now())["room_id"], 0);
    h.Advance(Ms{5000});
    const std::string first = h.Turn();
    const std::string second = Other(first);
    h.Roll(6);
    h.MovePawn(1);
    h.Roll(4);
    h.MovePawn(1);
    // The token walked four squares, 4 x 0.15 + 0.1 = 0.7 seconds, and the next turn's ten seconds
    // start after that. 10.7 - 3.8 leaves 6.9, reported as 7. The match clock has 600 - 3.8 =
    // 596.2 left, reported as 597. Both are rounded up.
    h.Advance(Ms{3800});
    h.Take();

    h.Send(second, MatchAction::RoomRejoin);
    const std::vector<Push> pushes = h.Take();
    ASSERT_EQ(Events(pushes), (EventList{{second, 9}}));
    const json state = pushes[0].data;
    EXPECT_EQ(state["player_turn"], second);
    EXPECT_EQ(state["remaining_time"], 7) << "6.9 seconds of the turn are left after the 0.7 s walk";
    EXPECT_EQ(state["is_game_started"], true);
    EXPECT_EQ(state["time_left"], 597);
    EXPECT_EQ(state["max_autoplay_count"], 3);
    EXPECT_EQ(state["home_position"], json({{"u1", 1}, {"u2", 3}}));
    // The harness clock counts milliseconds and the field holds whole seconds, cut off rather than
    // rounded up.
    EXPECT_EQ(state["last_event_time"], h.Now().count() / 1000);
    ASSERT_EQ(state["active_player_list"].size(), 2u);
    for (const json& player : state["active_player_list"]) {
        const bool mover = player["user_id"] == first;
        EXPECT_EQ(player["pawn_positions"], mover ? json({5, 0, 0, 0}) : json({0, 0, 0, 0}));
        EXPECT_EQ(player["points"], mover ? 5.0 : 0.0);
        EXPECT_EQ(player["autoplay_left"], 3);
        EXPECT_EQ(player["player_position"], player["user_id"] == "u1" ? 1 : 3);
    }
    EXPECT_EQ(h.Room().RoomActive(second, h.Now()),
              json({{"room_id", 42}, {"game_start_remaining_time", 0}, {"gameplay_remaining_time", 597}}));
}

TEST(MatchRoomTest, RequestsOutOfPlaceChangeNothingAndAreRefused) {
    using Step = std::function<void(RoomHarness&, const std::string& first, const std::string& second)>;
    // Two steps per case keep the set-up apart from the request under test: prepare may roll and
    // move, and only what act causes is checked. With inPlay false the request arrives before the
    // first turn has begun.
    struct Case {
        std::string name;
        bool inPlay;
        Step prepare;
        Step act;
    };
    const Step nothing = [](RoomHarness&, const std::string&, const std::string&) {};
    const Case cases[] = {
        {"roll before play begins", false, nothing,
         [](RoomHarness& h, const std::string& first, const std::string&) {
             h.Send(first, MatchAction::DiceThrow);
         }},
        {"roll out of turn", true, nothing,
         [](RoomHarness& h, const std::string&, const std::string& second) {
             h.Send(second, MatchAction::DiceThrow);
         }},
        {"roll by a stranger", true, nothing,
         [](RoomHarness& h, const std::string&, const std::string&) {
             h.Send("stranger", MatchAction::DiceThrow);
         }},
        {"move before the roll", true, nothing,
         [](RoomHarness& h, const std::string& first, const std::string&) {
             h.Send(first, MatchAction::TokenMove, {{"pawn_id", 1}});
         }},
        {"second roll", true, [](RoomHarness& h, const std::string&, const std::string&) { h.Roll(6); },
         [](RoomHarness& h, const std::string& first, const std::string&) {
             h.Send(first, MatchAction::DiceThrow);
         }},
        {"token that cannot move", true,
         [](RoomHarness& h, const std::string&, const std::string&) {
             // Token 1 stands on square 1 and could take the three, so the room is waiting for a
             // move. Token 2 is still in the base and can't leave it on a three.
             h.Roll(6);
             h.MovePawn(1);
             h.Roll(3);
         },
         [](RoomHarness& h, const std::string& first, const std::string&) {
             h.Send(first, MatchAction::TokenMove, {{"pawn_id", 2}});
         }},
        {"token ids outside 0 to 4", true,
         [](RoomHarness& h, const std::string&, const std::string&) { h.Roll(6); },
         [](RoomHarness& h, const std::string& first, const std::string&) {
             // Numbers out of range, text, a fraction and null must not be converted into a usable
             // id, and neither may a body that isn't an object.
             for (const json& id : {json(5), json(-1), json("1"), json(1.5), json(nullptr)}) {
                 h.Send(first, MatchAction::TokenMove, {{"pawn_id", id}});
             }
             h.Send(first, MatchAction::TokenMove, json::array());
         }},
        {"move by the other player", true,
         [](RoomHarness& h, const std::string&, const std::string&) { h.Roll(6); },
         [](RoomHarness& h, const std::string&, const std::string& second) {
             h.Send(second, MatchAction::TokenMove, {{"pawn_id", 1}});
         }},
        {"chat that is not an emoji or taunt", true, nothing,
         [](RoomHarness& h, const std::string& first, const std::string&) {
             h.Send(first, MatchAction::RoomChat, {{"type", 3}, {"predefined_chat_id", 1}});
             h.Send(first, MatchAction::RoomChat, {{"type", 1}, {"predefined_chat_id", 0}});
             h.Send(first, MatchAction::RoomChat, {{"type", "1"}, {"predefined_chat_id", 1}});
             h.Send(first, MatchAction::RoomChat);
         }},
        {"chat from a stranger", true, nothing,
         [](RoomHarness& h, const std::string&, const std::string&) {
             h.Send("stranger", MatchAction::RoomChat, {{"type", 1}, {"predefined_chat_id", 1}});
         }},
    };
    for (const Case& c : cases) {
        RoomHarness h(MakeConfig({Human("u1"), Human("u2")}));
        h.Start();
        if (c.inPlay) h.Advance(Ms{5000});
        const std::string first = h.Turn();
        c.prepare(h, first, Other(first));
        // Drops the pushes from the set-up, so the ones that remain belong to the refused request.
        h.Take();
        // A refused request must not buy time or shorten the turn, so the next deadline has to be
        // the same afterwards, as must the player on turn.
        const std::optional<Ms> deadline = h.Room().NextDeadline();
        c.act(h, first, Other(first));
        const std::vector<Push> answers = h.Take();
        EXPECT_FALSE(answers.empty()) << c.name << ": refused without a word";
        for (const Push& answer : answers) {
            EXPECT_EQ(answer.eventType, MatchEventType::RequestRefused) << c.name;
            EXPECT_FALSE(answer.data.value("message", "").empty()) << c.name;
        }
        EXPECT_EQ(h.Room().NextDeadline(), deadline) << c.name;
        EXPECT_EQ(h.Turn(), first) << c.name;
    }
}

TEST(MatchRoomTest, TheNextTurnIsCountedFromTheEndOfTheTokensWalk) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2")}));
    h.Start();
    h.Advance(Ms{5000});
    const std::string first = h.Turn();
    h.Roll(6);
    h.MovePawn(1);
    h.Take();
    // One square walked: 0.15 s and 0.1 s to settle, then the full ten seconds.
    h.Advance(Ms{10249});
    EXPECT_TRUE(h.Take().empty()) << "the turn ran out while the client still walked the token";
    h.Advance(Ms{1});
    const json skipped = h.Last(MatchEventType::TurnUpdate);
    EXPECT_EQ(skipped["user_id"], first);
    EXPECT_EQ(skipped["is_skip_turn"], true);
}

TEST(MatchRoomTest, UnknownActionsAreNotTheRoomsToAnswer) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2")}));
    h.Start();
    h.Take();
    // The return value says whether the action is the room's business at all, not whether it
    // succeeded. An unknown action gives false and no push, so it can be answered elsewhere, while
    // a roll that comes too early gives true and a refusal.
    EXPECT_FALSE(h.Send("u1", "sockets/room/dance"));
    EXPECT_TRUE(h.Take().empty());
    EXPECT_TRUE(h.Send("u1", MatchAction::DiceThrow));
    EXPECT_EQ(Events(h.Take()), (EventList{{"u1", MatchEventType::RequestRefused}}));
}

// Collects twelve rolls from a room with the same configuration and seed each time, so two calls
// differ only through the switch and the body. The rolls all fall at one instant of the clock,
// which keeps a turn from running out in between.
std::vector<int> DiceValues(bool allowDebugDice, const json& body) {
    RoomConfig config = MakeConfig({Human("u1"), Human("u2")});
    config.allowDebugDice = allowDebugDice;
    RoomHarness h(config);
    h.Start();
    h.Advance(Ms{5000});
    std::vector<int> values;
    for (int k = 0; k < 12; ++k) {
        h.Send(h.Turn(), MatchAction::DiceThrow, body);
        const json dice = h.Last(MatchEventType::DiceThrowResponse);
        values.push_back(dice["dice_value"]);
        // A pending move has to be made before the next roll is accepted. When nothing can move,
        // the turn has already passed. With sixes throughout, every third roll takes that path, so
        // the twelve rolls make four turns.
        if (dice["can_move_token"] == true) h.MovePawn(0);
    }
    return values;
}

TEST(MatchRoomTest, DebugDiceAreHonouredOnlyWhenAllowed) {
    const std::vector<int> randomRolls = DiceValues(false, json::object());
    // If the random sequence were all sixes, the comparisons below could not tell an ignored field
    // from an obeyed one.
    ASSERT_NE(randomRolls, std::vector<int>(12, 6));
    for (const int value : randomRolls) {
        EXPECT_GE(value, 1);
        EXPECT_LE(value, 6);
    }
    EXPECT_EQ(DiceValues(false, {{"debug_dice_roll", 6}}), randomRolls) << "a money game ignores the field";
    EXPECT_EQ(DiceValues(true, {{"debug_dice_roll", 6}}), std::vector<int>(12, 6));
    EXPECT_EQ(DiceValues(true, json::object()), randomRolls);
    // Out of range, textual or fractional values are treated as if the field were missing: the
    // roll still happens, and the random sequence doesn't shift.
    for (const json& bad : {json(0), json(7), json("6"), json(2.5), json(-6)}) {
        EXPECT_EQ(DiceValues(true, {{"debug_dice_roll", bad}}), randomRolls) << bad.dump();
    }
}

TEST(MatchRoomTest, ThirdSixInARowSkipsTheTurn) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2")}));
    h.Start();
    h.Advance(Ms{5000});
    const std::string first = h.Turn();
    const std::string second = Other(first);
    // The two sixes take token 1 from the base to 1 and then to 7. The third six is forfeited, so
    // the token must still stand on 7 afterwards.
    h.Roll(6);
    h.MovePawn(1);
    h.Roll(6);
    h.MovePawn(1);
    h.Take();

    h.Roll(6);
    std::vector<Push> pushes = h.Take();
    ASSERT_EQ(Events(pushes), (EventList{{"u1", 3}, {"u2", 3}, {"u1", 4}, {"u2", 4}}));
    EXPECT_EQ(pushes[0].data["six_roll_skip_turn"], true);
    EXPECT_EQ(pushes[0].data["can_move_token"], false);
    const json pass = pushes[2].data;
    EXPECT_EQ(pass["user_id"], first);
    EXPECT_EQ(pass["pawn_id"], 0);
    EXPECT_EQ(pass["player_turn"], second);
    EXPECT_EQ(pass["is_skip_turn"], false);
    // Losing the turn to a third six is not the same as letting it run out, so it doesn't count
    // towards removal.
    EXPECT_EQ(pass["turn_skip_count"], 0);
    EXPECT_EQ(PawnsOf(pass, first), json({7, 0, 0, 0}));

    // The count starts again with the next turn, and a non-six breaks it.
    h.Roll(1);
    h.Roll(6);
    EXPECT_EQ(h.Last(MatchEventType::DiceThrowResponse)["six_roll_skip_turn"], false);
    h.MovePawn(1);
    h.Roll(6);
    h.MovePawn(1);
    // The one after two sixes ends the turn in the normal way. When this player is next on turn,
    // the count has to begin at zero again, so two more sixes are still allowed.
    h.Roll(1);
    h.MovePawn(1);
    ASSERT_EQ(h.Turn(), second);
    h.Roll(1);
    h.Roll(6);
    h.MovePawn(1);
    h.Roll(6);
    EXPECT_EQ(h.Last(MatchEventType::DiceThrowResponse)["six_roll_skip_turn"], false);
    // Two sixes and a run-out turn: the other player's first six is a first six.
    h.Advance(Ms{11000});
    ASSERT_EQ(h.Turn(), second);
    h.Roll(6);
    EXPECT_EQ(h.Last(MatchEventType::DiceThrowResponse)["six_roll_skip_turn"], false);
}

TEST(MatchRoomTest, RunOutTurnsAreSkippedAndTheThirdInARowRemovesThePlayer) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2")}));
    h.Start();
    h.Advance(Ms{5000});
    const std::string first = h.Turn();
    const std::string second = Other(first);
    std::vector<int> skipCounts;
    // No token ever moves in this test, so there is no walk to add and the turn ends at exactly
    // 10000 ms. An ASSERT that fails in here leaves the lambda but not the test.
    const auto firstTurnRunsOut = [&] {
        h.Advance(Ms{9999});
        ASSERT_EQ(h.Turn(), first) << "the turn lasts its full time";
        h.Advance(Ms{1});
        const json update = h.Last(MatchEventType::TurnUpdate);
        ASSERT_EQ(update["user_id"], first);
        EXPECT_EQ(update["is_skip_turn"], true);
        EXPECT_EQ(update["pawn_id"], 0);
        skipCounts.push_back(update["turn_skip_count"]);
    };
    // All tokens are in the base, so a one passes the turn at once without using any time.
    const auto secondPlays = [&] {
        ASSERT_EQ(h.Turn(), second);
        h.Roll(1);
    };

    firstTurnRunsOut();
    secondPlays();
    // A roll without a move lets the turn run out all the same.
    h.Roll(6);
    firstTurnRunsOut();
    secondPlays();
    // A completed turn clears the count even when the roll allows no move, whereas the six above,
    // rolled but left unmoved, did not. That gives 1, 2, then 0, and three more run-out turns to
    // reach the limit.
    h.Roll(2);
    skipCounts.push_back(h.Last(MatchEventType::TurnUpdate)["turn_skip_count"]);
    secondPlays();
    firstTurnRunsOut();
    secondPlays();
    firstTurnRunsOut();
    secondPlays();
    h.Take();
    firstTurnRunsOut();
    EXPECT_EQ(skipCounts, (std::vector<int>{1, 2, 0, 1, 2, 3}));

    const std::vector<Push> pushes = h.Take();
    // The third skip is first reported as an ordinary turn update and then as a departure. The
    // result follows only for the player who remains.
    ASSERT_EQ(Events(pushes), (EventList{{"u1", 4}, {"u2", 4}, {"u1", 6}, {"u2", 6}, {second, 5}}));
    EXPECT_EQ(pushes[0].data["player_turn"], second);
    EXPECT_EQ(pushes[2].data["user_id"], first);
    ASSERT_EQ(h.Results().size(), 1u);
    EXPECT_EQ(h.Results()[0].players[0].userId, second);
    EXPECT_EQ(h.Results()[0].players[0].amountWon, 80.0);
    EXPECT_TRUE(h.Results()[0].players[1].leftRoom);
}

TEST(MatchRoomTest, MatchClockGivesEachPlayerOneFinalTurn) {
    RoomConfig config = MakeConfig({Human("u1"), Human("u2"), Human("u3"), Human("u4")});
    // Turns of 20 seconds in a match of 30 let the clock run out in the middle of a turn.
    config.turnTime = Ms{20000};
    config.matchTime = Ms{30000};
    RoomHarness h(config);
    h.Start();
    h.Advance(Ms{5000});
    std::vector<std::string> order;
    // Turns the digit in the user id into an index from 0 to 3, and the loop below follows the
    // seats round from there. Starting with u3, the order is u3, u4, u1, u2.
    const int firstIndex = h.Turn()[1] - '1';
    for (int k = 0; k < 4; ++k) order.push_back("u" + std::to_string((firstIndex + k) % 4 + 1));
    const auto names = [&](std::initializer_list<int> turns) {
        json list = json::array();
        for (const int k : turns) list.push_back("name-" + order[k]);
        return json({{"remaining_turn_users", list}});
    };

    h.Roll(2);
    // The list starts with the player on turn. The one who has just rolled is listed last, because
    // a turn taken before the clock ran out is not a final one.
    EXPECT_EQ(h.Room().RoomUserTurn("u1", h.Now()), names({1, 2, 3, 0})) << "everyone has a final move ahead";
    h.Advance(Ms{19000});
    EXPECT_EQ(h.Room().RoomActive("u1", h.Now())["gameplay_remaining_time"], 11);
    h.Roll(2);
    // This turn began 19 seconds into the match and may last until 39. The clock reaches 31, past
    // its limit of 30, and must not cut it short.
    h.Advance(Ms{12000});
    EXPECT_EQ(h.Turn(), order[2]) << "the clock ran out during this turn; it goes on";
    EXPECT_EQ(h.Room().RoomActive("u1", h.Now())["gameplay_remaining_time"], 0);
    EXPECT_EQ(h.Room().RoomUserTurn("u1", h.Now()), names({2, 3, 0, 1}));
    h.Take();

    h.Roll(2);
    // The turn that was running when time ran out was that player's final one, so three names are
    // left.
    EXPECT_EQ(h.Room().RoomUserTurn("u1", h.Now()), names({3, 0, 1}));
    h.Roll(6);
    h.MovePawn(1);
    EXPECT_EQ(h.Turn(), order[0]) << "no bonus roll after the clock";
    h.Roll(2);
    h.Roll(3);
    const std::vector<Push> pushes = h.Take();
    std::vector<bool> lastFlags;
    for (const Push& push : pushes) {
        if (push.eventType == MatchEventType::TurnUpdate && push.userId == "u1") {
            lastFlags.push_back(push.data["last_turn_update"]);
        }
    }
    // These are the four updates since the last Take, and only the one that ends the final round
    // carries the flag. The result follows it directly.
    EXPECT_EQ(lastFlags, (std::vector<bool>{false, false, false, true}));
    const EventList events = Events(pushes);
    ASSERT_GE(events.size(), 8u);
    const EventList tail(events.end() - 8, events.end());
    EXPECT_EQ(
        tail,
        (EventList{{"u1", 4}, {"u2", 4}, {"u3", 4}, {"u4", 4}, {"u1", 5}, {"u2", 5}, {"u3", 5}, {"u4", 5}}));
    ASSERT_TRUE(h.Room().Finished());
    EXPECT_EQ(h.Room().RoomUserTurn("u1", h.Now()), json({{"remaining_turn_users", json::array()}}));

    // The one who left the base leads; the rest tie and go by seat.
    std::vector<std::string> tied = {order[0], order[1], order[2]};
    // The user ids are numbered by seat, so sorting them gives the seat order expected among equal
    // points.
    std::sort(tied.begin(), tied.end());
    const json list = pushes.back().data["active_player_list"];
    ASSERT_EQ(list.size(), 4u);
    const std::vector<std::string> expected = {order[3], tied[0], tied[1], tied[2]};
    const std::vector<double> prizes = {50, 30, 20, 0};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(list[k]["user_id"], expected[k]);
        EXPECT_EQ(list[k]["rank"], static_cast<int>(k + 1));
        EXPECT_EQ(list[k]["amount_won"], prizes[k]);
    }
    EXPECT_EQ(list[0]["points"], 1);
}

TEST(MatchRoomTest, AllTokensHomeEndsTheMatch) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2")}));
    h.Start();
    h.Advance(Ms{5000});
    const std::string first = h.Turn();
    const std::string second = Other(first);
    // Each token needs a six to reach square 1, eleven fives to reach 56, and a one to reach 57.
    // The second player rolls a one in between, which can't bring a token out, so nothing gets in
    // the way. The next round starts with a six for the same player, which relies on a token
    // reaching home earning another roll.
    for (int pawn = 1; pawn <= 4; ++pawn) {
        h.Roll(6);
        h.MovePawn(pawn);
        for (int k = 0; k < 11; ++k) {
            h.Roll(5);
            h.MovePawn(pawn);
            ASSERT_EQ(h.Turn(), second);
            h.Roll(1);
        }
        ASSERT_FALSE(h.Room().Finished());
        h.Roll(1);
        h.MovePawn(pawn);
    }
    const json last = h.Last(MatchEventType::TurnUpdate);
    EXPECT_EQ(last["pawn_to"], 57);
    EXPECT_EQ(last["last_turn_update"], true);
    EXPECT_EQ(h.Log().back().eventType, MatchEventType::MatchComplete);
    const json list = h.Last(MatchEventType::MatchComplete)["active_player_list"];
    EXPECT_EQ(list[0]["user_id"], first);
    // Each token home is worth its square plus a bonus, here four times over.
    EXPECT_EQ(list[0]["points"], 4 * (kHomePosition + kHomePoints));
    EXPECT_EQ(list[0]["amount_won"], 80.0);
}

TEST(MatchRoomTest, LeavingDuringOwnTurnPassesIt) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2"), Human("u3"), Human("u4")}));
    h.Start();
    h.Advance(Ms{5000});
    const std::string leaver = h.Turn();
    const int index = leaver[1] - '1';
    // The seat after the last is the first: for u4 the index is 3, and (3 + 1) % 4 + 1 gives u1.
    const std::string next = "u" + std::to_string((index + 1) % 4 + 1);
    h.Take();

    h.Send(leaver, MatchAction::RoomLeave);
    const std::vector<Push> pushes = h.Take();
    // The leaver is told of the departure like everyone else, but is already out of the room when
    // the turn update goes out.
    EventList expected = {{"u1", 6}, {"u2", 6}, {"u3", 6}, {"u4", 6}};
    for (const std::string user : {"u1", "u2", "u3", "u4"}) {
        if (user != leaver) expected.emplace_back(user, 4);
    }
    ASSERT_EQ(Events(pushes), expected);
    EXPECT_EQ(pushes[4].data["user_id"], leaver);
    EXPECT_EQ(pushes[4].data["pawn_id"], 0);
    EXPECT_EQ(pushes[4].data["player_turn"], next);
    // The leaver's tokens are off the board: the update has no entry for them, not one with zeros.
    EXPECT_TRUE(PawnsOf(pushes[4].data, leaver).is_null());
    EXPECT_FALSE(h.Room().IsPlaying(leaver));
    EXPECT_EQ(h.Room().RoomActive(leaver, h.Now())["room_id"], 0);

    h.Send(leaver, MatchAction::RoomRejoin);
    EXPECT_EQ(Events(h.Take()), (EventList{{leaver, 7}}));
    // Play goes on for the other three, and nothing of it may reach the leaver.
    h.Roll(2);
    for (const Push& push : h.Take()) EXPECT_NE(push.userId, leaver);
}

TEST(MatchRoomTest, LeaversRankLastInReverseOrderAndForfeitPrizes) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2"), Human("u3"), Human("u4")}));
    h.Start();
    h.Advance(Ms{5000});
    const std::string stayer = h.Turn();
    h.Roll(6);
    h.MovePawn(1);
    h.Roll(3);
    h.MovePawn(1);
    std::vector<std::string> leavers;
    for (const std::string user : {"u1", "u2", "u3", "u4"}) {
        if (user != stayer) leavers.push_back(user);
    }
    // The third departure leaves one player and ends the match. The later someone leaves, the
    // better the rank, so the last to go comes second.
    for (const std::string& user : leavers) h.Send(user, MatchAction::RoomLeave);

    ASSERT_TRUE(h.Room().Finished());
    EXPECT_EQ(h.Log().back().userId, stayer) << "only those still seated hear the result";
    ASSERT_EQ(h.Results().size(), 1u);
    const std::vector<PlayerResult>& players = h.Results()[0].players;
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(players[0].userId, stayer);
    EXPECT_EQ(players[0].amountWon, 50.0);
    EXPECT_EQ(players[1].userId, leavers[2]);
    EXPECT_EQ(players[2].userId, leavers[1]);
    EXPECT_EQ(players[3].userId, leavers[0]);
    for (std::size_t k = 1; k < 4; ++k) {
        EXPECT_TRUE(players[k].leftRoom);
        // Ranks 2 and 3 would pay 30 and 20. Leavers lose that money, and it isn't added to the
        // winner's 50.
        EXPECT_EQ(players[k].amountWon, 0.0) << "rank " << k + 1;
    }
}

TEST(MatchRoomTest, LeavingBeforePlayHandsTheFirstTurnOn) {
    RoomHarness h(MakeConfig({Human("u1"), Human("u2"), Human("u3"), Human("u4")}));
    h.Start();
    const std::string leaver = h.Turn();
    const std::string next = "u" + std::to_string((leaver[1] - '1' + 1) % 4 + 1);
    h.Send(leaver, MatchAction::RoomLeave);
    h.Take();
    // The request is made before play begins and is answered when the first turn starts, so the
    // state shows who really has that turn. By then the leaver must be gone from both the player
    // list and the home positions.
    h.Send(next, MatchAction::RoomRejoin);
    h.Advance(Ms{5000});
    const json state = h.Last(MatchEventType::RoomStateResponse);
    EXPECT_EQ(state["player_turn"], next);
    EXPECT_EQ(state["active_player_list"].size(), 3u);
    EXPECT_FALSE(state["home_position"].contains(leaver));
}

// Each case spoils one setting of a valid room, so the error can have no other cause. The seat
// count has to fit the tournament type, two seats for type 2 and four for type 1, which is why
// three seats fail here.
TEST(MatchRoomTest, BadConfigsNeverStart) {
    struct Case {
        std::string name;
        std::function<void(RoomConfig&)> spoil;
    };
    const Case cases[] = {
        {"three seats", [](RoomConfig& c) { c.seats.push_back(Human("u3")); }},
        {"one seat", [](RoomConfig& c) { c.seats.pop_back(); }},
        {"type for four seats", [](RoomConfig& c) { c.tournamentType = 1; }},
        {"unknown type", [](RoomConfig& c) { c.tournamentType = 3; }},
        {"same user twice", [](RoomConfig& c) { c.seats[1].userId = "u1"; }},
        {"no user id", [](RoomConfig& c) { c.seats[0].userId.clear(); }},
        {"no turn time", [](RoomConfig& c) { c.turnTime = Ms{0}; }},
        {"no match time", [](RoomConfig& c) { c.matchTime = Ms{-1}; }},
        {"negative bot delay", [](RoomConfig& c) { c.botDelay = Ms{-1}; }},
        {"no skipped turn allowed", [](RoomConfig& c) { c.maxSkippedTurns = 0; }},
        {"negative prize",
         [](RoomConfig& c) {
             c.prizes = {80, -1};
         }},
    };
    // Shows that the unspoiled configuration passes; without this, an error common to every case
    // would go unnoticed.
    EXPECT_EQ(MatchRoom::ConfigError(MakeConfig({Human("u1"), Human("u2")})), "");
    for (const Case& c : cases) {
        RoomConfig config = MakeConfig({Human("u1"), Human("u2")});
        c.spoil(config);
        EXPECT_NE(MatchRoom::ConfigError(config), "") << c.name;
        RoomHarness h(config);
        h.Start();
        // Even a full minute brings no push, and the room counts as finished from the outset, so
        // its owner can drop it like one that has ended.
        h.Advance(Ms{60000});
        EXPECT_TRUE(h.Log().empty()) << c.name;
        EXPECT_TRUE(h.Room().Finished()) << c.name;
    }
}

}  // namespace
}  // namespace Zorvik::Server
