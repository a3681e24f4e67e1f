/*
 * Decodes hand-built server pushes into match records and checks the result, with no socket,
 * engine or session involved. Push wraps a payload in the frame that DecodeRecord expects of a
 * MatchPush, and RoomState supplies a full rejoin payload that is sent as it is or damaged in
 * chosen members. The tests follow a payload from JSON to record, and from a room state on to the
 * game start record built out of it. They also fix the line between input that is tolerated and
 * input that makes the decode yield nothing.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "core/JsonFields.h"
#include "gameplay/protocol/MatchEventData.h"

namespace Zorvik::GamePlay {
namespace {

using nlohmann::json;

// Decoding depends on data inside socketData. The outer label is free: it is event_data here,
// event_name in the table of cases below and absent in the last test, and all three decode.
json Push(const json& data) {
    return {{"event_data", "room_state"}, {"socketData", {{"eventType", 9}, {"data", data}}}};
}

// A room state as the server sends it after a rejoin, mid-match.
json RoomState() {
    // The tournament id is larger than 32 bits can hold and the score has a fraction, so a
    // narrowing read or a changed rounding rule shows up in the conversion test.
    return {{"tournament_id", 5000000001LL},
            {"tournament_type", 1},
            {"prize_pool", 250.75},
            {"room_id", 77},
            {"player_turn", "u3"},
            {"turn_time", 15},
            {"save_token_time", 0},
            {"max_autoplay_count", 3},
            {"max_gameplay_time", 600},
            {"last_event_time", 1766450123},
            {"remaining_time", 9},
            {"total_gameplay_time", 48},
            {"spectator_count", 0},
            {"board_size", 52},
            {"is_game_started", true},
            {"last_broadcast_data", {{"event_type", 4}, {"data", {{"user_id", "u2"}}}}},
            {"time_left", 552},
            {"max_player", 4},
            {"active_player_list", json::array({{{"autoplay_left", 3},
                                                 {"avatar_id", 2},
                                                 {"league_rank", 0},
                                                 {"magic_dice", false},
                                                 {"pawn_color", "green"},
                                                 {"pawn_positions", {1, 14, 0, 57}},
                                                 {"player_position", 2},
                                                 {"points", 12.7},
                                                 {"profile_picture", "http://127.0.0.1/p/u3.png"},
                                                 {"save_token", false},
                                                 {"status", 1},
                                                 {"user_id", "u3"},
                                                 {"username", "Ravi"},
                                                 {"room_player_id", 2},
                                                 {"total_match_played", 9},
                                                 {"game_win_count", 4},
                                                 {"game_lose_count", 5}}})},
            {"home_position", {{"u1", 1}, {"u3", 2}}}};
}

// GetGameStartEventData rebuilds a start record from a room state, so a rejoin can be handled with
// the same record type as a fresh start. Some names differ between the two: last_event_time, for
// one, arrives as event_time.
TEST(MatchRecords, ARoomStateBecomesTheGameStartOfTheSameRoom) {
    const auto decoded = Core::DecodeRecord<MatchPush<RoomStateResEventData>>(Push(RoomState()));
    ASSERT_TRUE(decoded);
    const GameStartEventData start = decoded->data.GetGameStartEventData();
    EXPECT_EQ(start.tournament_id, 5000000001LL);
    EXPECT_EQ(start.tournament_type, 1);
    EXPECT_DOUBLE_EQ(start.prize_pool, 250.75);
    EXPECT_EQ(start.room_id, 77);
    EXPECT_EQ(start.player_turn, "u3");
    // The outer parentheses keep the preprocessor from reading the commas inside the braces as
    // further macro arguments.
    EXPECT_EQ(start.home_position, (HomePositions{{"u1", 1}, {"u3", 2}}));
    EXPECT_EQ(start.turn_time, 15);
    EXPECT_EQ(start.max_gameplay_time, 600);
    EXPECT_EQ(start.remaining_time, 9) << "a rejoin resumes the turn under way";
    EXPECT_EQ(start.max_turn_skip_count, 3);
    EXPECT_EQ(start.event_time, 1766450123);
    // A room state carries no start time, so the field is zero after a rejoin and does not name a
    // real moment.
    EXPECT_EQ(start.game_start_time, 0);
    ASSERT_EQ(start.active_player_list.size(), 1u);
    const GameStartEventActivePlayer& player = start.active_player_list[0];
    EXPECT_EQ(player.points, 12) << "a score of 12.7 is seated as 12";
    EXPECT_EQ(player.room_player_id, 2);
    EXPECT_EQ(player.pawn_color, "green");
    EXPECT_EQ(player.pawn_positions, (std::vector<std::int32_t>{1, 14, 0, 57}));
    EXPECT_EQ(player.profile_picture, "http://127.0.0.1/p/u3.png");
    EXPECT_EQ(player.user_id, "u3");
    EXPECT_EQ(player.username, "Ravi");
    EXPECT_EQ(player.player_position, 2);
    EXPECT_EQ(player.total_match_played, 9);
    EXPECT_EQ(player.game_win_count, 4);
    EXPECT_EQ(player.game_lose_count, 5);
    // FindPlayer returns the address of the entry in the record's own list, not a copy, so the
    // pointer is good while the record lives and its list is unchanged. An unknown user gives
    // null.
    EXPECT_EQ(start.FindPlayer("u3"), &start.active_player_list[0]);
    EXPECT_EQ(start.FindPlayer("u9"), nullptr);
}

// Fractions are cut toward zero, so -3.9 becomes -3 where rounding down would give -4. A value
// such as 1e12 has to be clamped before the conversion, because casting a double that does not fit
// the integer type is undefined in C++.
TEST(MatchRecords, ScoresOutsideTheIntegerRangeAreHeldAtItsEnds) {
    const std::pair<double, std::int32_t> cases[] = {
        {12.7, 12}, {-3.9, -3}, {0.0, 0}, {1e12, INT32_MAX}, {-1e12, INT32_MIN},
    };
    for (const auto& [points, shown] : cases) EXPECT_EQ(TruncatedScore(points), shown) << points;
}

// What survives a push from an older or newer server.
TEST(MatchRecords, MissingOrMistypedMembersAreDecodedAroundOrDropThePush) {
    struct Case {
        const char* what;
        std::function<bool(const json&)> decodes;
        json data;
        bool decoded;
    };
    const auto roomState = [](const json& push) {
        return Core::DecodeRecord<MatchPush<RoomStateResEventData>>(push).has_value();
    };
    const auto turn = [](const json& push) {
        return Core::DecodeRecord<MatchPush<TurnUpdateEventData>>(push).has_value();
    };
    const auto start = [](const json& push) {
        return Core::DecodeRecord<MatchPush<GameStartEventData>>(push).has_value();
    };
    const auto result = [](const json& push) {
        return Core::DecodeRecord<MatchPush<MatchCompleteData>>(push).has_value();
    };
    // These members have the wrong kind and the push still decodes. Starting to read one of them
    // would make its type matter.
    json unreadWrong = RoomState();
    unreadWrong["board_size"] = "fifty-two";
    unreadWrong["spectator_count"] = json::array();
    unreadWrong["active_player_list"][0]["avatar_id"] = "a2";
    // Null counts as absent rather than as a wrong type, at the top level, inside a player and
    // inside the seat map.
    json nulls = RoomState();
    nulls["player_turn"] = nullptr;
    nulls["active_player_list"][0]["points"] = nullptr;
    nulls["home_position"]["u3"] = nullptr;
    // Text is not converted to a number, even when its digits would parse; the whole push is
    // refused.
    json seatText = RoomState();
    seatText["home_position"]["u3"] = "2";
    json pointsText = RoomState();
    pointsText["active_player_list"][0]["points"] = "12";
    json playersObject = RoomState();
    playersObject["active_player_list"] = {{"u3", 1}};
    // A room id of 5000000000 is out of range and refuses the push, unlike an oversized score,
    // which is clamped. A username of 7 or a picture of false does not refuse it. Absent members
    // are accepted, down to an empty data object.
    const Case cases[] = {
        {"room state as sent", roomState, RoomState(), true},
        {"an unread member of another kind", roomState, unreadWrong, true},
        {"null members", roomState, nulls, true},
        {"empty data", roomState, json::object(), true},
        {"a seat given as text", roomState, seatText, false},
        {"a score given as text", roomState, pointsText, false},
        {"players as an object", roomState, playersObject, false},
        {"data not an object", roomState, json::array({1}), false},
        {"turn update with a fractional token", turn, {{"pawn_id", 1.5}}, false},
        {"turn update with an attack of another shape", turn, {{"attack_data", {1, 2}}}, false},
        {"turn update with positions as text", turn, {{"pawn_data", {{{"pawn_positions", "1,2"}}}}}, false},
        {"turn update without its lists", turn, {{"user_id", "u2"}, {"player_turn", "u1"}}, true},
        {"game start with an out-of-range room", start, {{"room_id", 5000000000LL}}, false},
        {"game start with a list of positions", start, {{"home_position", {1, 3}}}, false},
        {"game start with a name given as a number",
         start,
         {{"active_player_list", {{{"user_id", "u1"}, {"username", 7}, {"profile_picture", false}}}}},
         true},
        {"result with a null player", result, {{"active_player_list", {nullptr}}}, true},
        {"result with amount as text",
         result,
         {{"active_player_list", {{{"user_id", "u1"}, {"amount_won", "10"}}}}},
         false},
    };
    for (const Case& c : cases) {
        // The event type is 0 for every record here: the caller picks the record to decode into,
        // and the type number has no say in it.
        const json push = {{"event_name", "x"}, {"socketData", {{"eventType", 0}, {"data", c.data}}}};
        EXPECT_EQ(c.decodes(push), c.decoded) << c.what;
    }
    EXPECT_FALSE(roomState(json{{"socketData", {{"eventType", 9}}}})) << "no data";
    EXPECT_FALSE(roomState(json{{"event_name", "x"}})) << "no socketData";
}

// A null entry keeps its place in the list as an empty record, so indexes still match what the
// server sent, and its empty user id marks it. A null in place of the whole list gives an empty
// list.
TEST(MatchRecords, NullEntriesDecodeToEmptyRecordsTheCallerCanSkip) {
    const json push = {{"socketData",
                        {{"eventType", 4},
                         {"data",
                          {{"pawn_data", {nullptr, {{"user_id", "u2"}, {"pawn_positions", {0, 1}}}}},
                           {"attack_data", nullptr}}}}}};
    const auto decoded = Core::DecodeRecord<MatchPush<TurnUpdateEventData>>(push);
    ASSERT_TRUE(decoded);
    ASSERT_EQ(decoded->data.pawn_data.size(), 2u);
    EXPECT_EQ(decoded->data.pawn_data[0].user_id, "");
    EXPECT_TRUE(decoded->data.attack_data.empty());
    EXPECT_EQ(decoded->data.PawnPositionsOf("u2")->size(), 2u);
}

}  // namespace
}  // namespace Zorvik::GamePlay
