/*
 * Turns the JSON of match pushes into typed records. PushDataOf finds the inner "data" object of a
 * push, and the from_json overload of the wanted record reads it; nested players, attacks and
 * pawns have overloads of their own. Members go through ReadStrictField where the match depends on
 * them and through ReadField otherwise. A decoded room state can then be converted into a game
 * start record, so a rejoin and a new match share one shape. The overloads must stay in the
 * namespace of their records, because nlohmann finds them by argument-dependent lookup.
 */
#include "gameplay/protocol/MatchEventData.h"

#include <cmath>
#include <limits>

#include "core/JsonFields.h"

namespace Zorvik::GamePlay {

namespace {

using Core::ReadField;
// What the board, the turn and the result are built from: a push with one of these unusable is dropped.
using Core::ReadStrictField;

// A missing or null member leaves `positions` as it was, which is empty in a new record; any other
// non-object is an error.
void ReadHomePositions(const nlohmann::json& json, HomePositions& positions) {
    const auto member = json.find("home_position");
    if (member == json.end() || member->is_null()) return;
    if (!member->is_object()) throw Core::RecordError("member \"home_position\" is not an object");
    // Filled aside and moved in at the end, so a throw halfway through the seats leaves
    // `positions` untouched.
    HomePositions read;
    for (const auto& [userId, seat] : member->items()) {
        // A null seat gives the user no entry at all, rather than an entry with seat 0.
        if (seat.is_null()) continue;
        ReadStrictField(*member, userId.c_str(), read[userId]);
    }
    positions = std::move(read);
}

}  // namespace

// Rounds toward zero: 12.9 gives 12 and -3.7 gives -3. Scores beyond int32 stop at the nearer
// limit, so 3e9 gives 2147483647.
std::int32_t TruncatedScore(double points) {
    // Must come before the range checks: NaN compares false with both limits and would reach the
    // cast. Infinity also ends here, as 0 and not as a limit.
    if (!std::isfinite(points)) return 0;
    const double whole = std::trunc(points);
    // Converting a double outside the int32 range is undefined behaviour, so both limits are
    // handled before the cast. A double holds either limit exactly.
    if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

// Scans in list order, so the first entry wins if an id occurs twice. The pointer refers into
// active_player_list and is good only while this record lives and its list is not changed.
const GameStartEventActivePlayer* GameStartEventData::FindPlayer(const std::string& userId) const {
    for (const GameStartEventActivePlayer& player : active_player_list) {
        if (player.user_id == userId) return &player;
    }
    return nullptr;
}

// Null and empty differ: a user listed with no positions yields a pointer to an empty vector. The
// pointer refers into pawn_data, so it must not outlive this record.
const std::vector<std::int32_t>* TurnUpdateEventData::PawnPositionsOf(const std::string& userId) const {
    for (const PawnData& pawns : pawn_data) {
        if (pawns.user_id == userId) return &pawns.pawn_positions;
    }
    return nullptr;
}

// Copies what a game start player also has; autoplay_left, avatar_id, league_rank, magic_dice,
// save_token and status have no counterpart there and are dropped.
GameStartEventActivePlayer RoomStateResEventActivePlayer::GetEventActivePlayer() const {
    GameStartEventActivePlayer player;
    player.room_player_id = room_player_id;
    player.pawn_color = pawn_color;
    player.pawn_positions = pawn_positions;
    player.profile_picture = profile_picture;
    player.user_id = user_id;
    player.username = username;
    player.player_position = player_position;
    player.total_match_played = total_match_played;
    player.game_win_count = game_win_count;
    player.game_lose_count = game_lose_count;
    // A room state carries a fractional score, a game start a whole one: 41.5 becomes 41.
    player.points = TruncatedScore(points);
    return player;
}

// Builds an independent copy, so the room state may be discarded afterwards. Players keep their
// order, each converted by GetEventActivePlayer.
GameStartEventData RoomStateResEventData::GetGameStartEventData() const {
    GameStartEventData start;
    start.tournament_id = tournament_id;
    start.tournament_type = tournament_type;
    start.prize_pool = prize_pool;
    start.room_id = room_id;
    start.player_turn = player_turn;
    start.home_position = home_position;
    start.turn_time = turn_time;
    start.max_gameplay_time = max_gameplay_time;
    start.remaining_time = remaining_time;
    // The same limit and clock go by other names in the two records: max_autoplay_count becomes
    // max_turn_skip_count, and last_event_time becomes event_time.
    start.max_turn_skip_count = max_autoplay_count;
    start.event_time = last_event_time;
    // A room state has no start time to copy, so 0 here means unknown.
    start.game_start_time = 0;
    start.active_player_list.reserve(active_player_list.size());
    for (const RoomStateResEventActivePlayer& player : active_player_list)
        start.active_player_list.push_back(player.GetEventActivePlayer());
    return start;
}

// Identity, token positions and score are strict; name, picture, colour and the career counts are
// not. The score is read straight into an int32, unlike the float of a room state player.
void from_json(const nlohmann::json& json, GameStartEventActivePlayer& record) {
    ReadField(json, "room_player_id", record.room_player_id);
    ReadStrictField(json, "user_id", record.user_id);
    ReadField(json, "username", record.username);
    ReadField(json, "profile_picture", record.profile_picture);
    ReadField(json, "player_position", record.player_position);
    ReadField(json, "pawn_color", record.pawn_color);
    ReadStrictField(json, "pawn_positions", record.pawn_positions);
    ReadField(json, "total_match_played", record.total_match_played);
    ReadField(json, "game_win_count", record.game_win_count);
    ReadField(json, "game_lose_count", record.game_lose_count);
    ReadStrictField(json, "points", record.points);
}

void from_json(const nlohmann::json& json, GameStartEventData& record) {
    // The listener compares this id with the joined tournament and ignores the start when they
    // differ.
    ReadStrictField(json, "tournament_id", record.tournament_id);
    ReadStrictField(json, "tournament_type", record.tournament_type);
    ReadStrictField(json, "prize_pool", record.prize_pool);
    ReadStrictField(json, "room_id", record.room_id);
    ReadStrictField(json, "player_turn", record.player_turn);
    ReadHomePositions(json, record.home_position);
    ReadField(json, "max_turn_skip_count", record.max_turn_skip_count);
    ReadStrictField(json, "turn_time", record.turn_time);
    ReadStrictField(json, "remaining_time", record.remaining_time);
    ReadStrictField(json, "event_time", record.event_time);
    ReadStrictField(json, "game_start_time", record.game_start_time);
    ReadStrictField(json, "max_gameplay_time", record.max_gameplay_time);
    ReadStrictField(json, "active_player_list", record.active_player_list);
}

// Every member is strict, so an unusable roll is dropped instead of being shown with default
// values.
void from_json(const nlohmann::json& json, DiceThrowResEventData& record) {
    ReadStrictField(json, "room_id", record.room_id);
    ReadStrictField(json, "user_id", record.user_id);
    ReadStrictField(json, "dice_value", record.dice_value);
    ReadStrictField(json, "can_move_token", record.can_move_token);
    ReadStrictField(json, "six_roll_skip_turn", record.six_roll_skip_turn);
}

void from_json(const nlohmann::json& json, AttackData& record) {
    ReadStrictField(json, "pawn_id", record.pawn_id);
    ReadStrictField(json, "pawn_position", record.pawn_position);
    ReadStrictField(json, "points", record.points);
    ReadStrictField(json, "user_id", record.user_id);
}

void from_json(const nlohmann::json& json, PawnData& record) {
    ReadStrictField(json, "pawn_positions", record.pawn_positions);
    ReadStrictField(json, "user_id", record.user_id);
}

// attack_data and pawn_data are lists whose elements use the two overloads above, so one bad
// element fails the whole update. Only event_time is read leniently.
void from_json(const nlohmann::json& json, TurnUpdateEventData& record) {
    ReadStrictField(json, "room_id", record.room_id);
    ReadStrictField(json, "user_id", record.user_id);
    ReadStrictField(json, "pawn_id", record.pawn_id);
    ReadStrictField(json, "points", record.points);
    ReadStrictField(json, "pawn_from", record.pawn_from);
    ReadStrictField(json, "pawn_to", record.pawn_to);
    ReadStrictField(json, "attack_data", record.attack_data);
    ReadStrictField(json, "pawn_data", record.pawn_data);
    ReadStrictField(json, "player_turn", record.player_turn);
    ReadField(json, "event_time", record.event_time);
    ReadStrictField(json, "turn_time", record.turn_time);
    // The listener combines this with pawn_id to hold back the result: true with pawn_id 3 waits
    // for the walk, true with pawn_id 0 does not, since no token moves.
    ReadStrictField(json, "last_turn_update", record.last_turn_update);
    ReadStrictField(json, "turn_skip_count", record.turn_skip_count);
    ReadStrictField(json, "is_skip_turn", record.is_skip_turn);
}

void from_json(const nlohmann::json& json, MatchCompleteEventActivePlayer& record) {
    ReadStrictField(json, "user_id", record.user_id);
    ReadField(json, "username", record.username);
    ReadField(json, "profile_picture", record.profile_picture);
    ReadStrictField(json, "points", record.points);
    ReadStrictField(json, "kill_count", record.kill_count);
    ReadStrictField(json, "rank", record.rank);
    ReadStrictField(json, "amount_won", record.amount_won);
}

// The list is strict as a whole: a player without a usable rank or amount_won costs the entire
// result, not just that row.
void from_json(const nlohmann::json& json, MatchCompleteData& record) {
    ReadStrictField(json, "room_id", record.room_id);
    ReadStrictField(json, "tournament_id", record.tournament_id);
    ReadStrictField(json, "tournament_type", record.tournament_type);
    ReadStrictField(json, "active_player_list", record.active_player_list);
    ReadStrictField(json, "is_game_completed", record.is_game_completed);
}

void from_json(const nlohmann::json& json, UserRoomLeftEventData& record) {
    ReadStrictField(json, "user_id", record.user_id);
    ReadStrictField(json, "room_id", record.room_id);
    ReadStrictField(json, "points", record.points);
}

// The record has no members, so the only demand on this push is the "data" object that PushDataOf
// requires.
void from_json(const nlohmann::json&, InvalidRoomEventData&) {}

// Nothing is strict here, as neither board, turn nor result is built from a refusal.
void from_json(const nlohmann::json& json, RequestRefusedEventData& record) {
    ReadField(json, "room_id", record.room_id);
    ReadField(json, "action", record.action);
    ReadField(json, "message", record.message);
}

// points stays a float here; it is cut to a whole number only in GetEventActivePlayer.
void from_json(const nlohmann::json& json, RoomStateResEventActivePlayer& record) {
    ReadField(json, "autoplay_left", record.autoplay_left);
    ReadField(json, "avatar_id", record.avatar_id);
    ReadField(json, "league_rank", record.league_rank);
    ReadField(json, "magic_dice", record.magic_dice);
    ReadField(json, "pawn_color", record.pawn_color);
    ReadStrictField(json, "pawn_positions", record.pawn_positions);
    ReadField(json, "player_position", record.player_position);
    ReadStrictField(json, "points", record.points);
    ReadField(json, "profile_picture", record.profile_picture);
    ReadField(json, "save_token", record.save_token);
    ReadField(json, "status", record.status);
    ReadStrictField(json, "user_id", record.user_id);
    ReadField(json, "username", record.username);
    ReadField(json, "room_player_id", record.room_player_id);
    ReadField(json, "total_match_played", record.total_match_played);
    ReadField(json, "game_win_count", record.game_win_count);
    ReadField(json, "game_lose_count", record.game_lose_count);
}

void from_json(const nlohmann::json& json, RoomStateResEventData& record) {
    ReadStrictField(json, "tournament_id", record.tournament_id);
    ReadStrictField(json, "tournament_type", record.tournament_type);
    ReadStrictField(json, "prize_pool", record.prize_pool);
    ReadStrictField(json, "room_id", record.room_id);
    ReadStrictField(json, "player_turn", record.player_turn);
    ReadStrictField(json, "turn_time", record.turn_time);
    ReadField(json, "save_token_time", record.save_token_time);
    ReadField(json, "max_autoplay_count", record.max_autoplay_count);
    ReadStrictField(json, "max_gameplay_time", record.max_gameplay_time);
    ReadField(json, "last_event_time", record.last_event_time);
    ReadStrictField(json, "remaining_time", record.remaining_time);
    ReadField(json, "total_gameplay_time", record.total_gameplay_time);
    ReadField(json, "spectator_count", record.spectator_count);
    ReadField(json, "board_size", record.board_size);
    ReadField(json, "is_game_started", record.is_game_started);
    // Any JSON type is accepted because the value is only turned back into text: a string keeps
    // its quotes and a null becomes the word null. A missing member leaves the text as it was.
    if (const auto member = json.find("last_broadcast_data"); member != json.end())
        record.last_broadcast_data = member->dump();
    ReadField(json, "time_left", record.time_left);
    ReadField(json, "max_player", record.max_player);
    ReadStrictField(json, "active_player_list", record.active_player_list);
    // Uses the same reader as a game start, so absent and null seats are treated alike in both.
    ReadHomePositions(json, record.home_position);
}

void from_json(const nlohmann::json& json, RoomChatData& record) {
    ReadStrictField(json, "user_id", record.user_id);
    ReadStrictField(json, "room_id", record.room_id);
    ReadStrictField(json, "type", record.type);
    ReadStrictField(json, "predefined_chat_id", record.predefined_chat_id);
}

// Returns a reference into `push`, not a copy, so `push` must outlive its use. Each level is
// checked before the next is opened, and the error names the member at fault. An empty "data"
// object passes; a null or an array does not.
const nlohmann::json& PushDataOf(const nlohmann::json& push) {
    if (!push.is_object()) throw Core::RecordError("not a JSON object");
    const auto socketData = push.find("socketData");
    if (socketData == push.end() || !socketData->is_object())
        throw Core::RecordError("member \"socketData\" is not an object");
    const auto data = socketData->find("data");
    if (data == socketData->end() || !data->is_object())
        throw Core::RecordError("member \"data\" is not an object");
    return *data;
}

}  // namespace Zorvik::GamePlay
