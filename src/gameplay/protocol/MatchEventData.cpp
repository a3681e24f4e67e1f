#include "gameplay/protocol/MatchEventData.h"

#include <cmath>
#include <limits>

#include "core/JsonFields.h"

namespace Zorvik::Networking::Data {

namespace {

using Common::ReadField;

// Members the client carries unread: one of an unexpected kind keeps its default rather than cost
// the whole push.
template <class T>
void ReadUnread(const nlohmann::json& json, const char* key, T& field) {
    try {
        ReadField(json, key, field);
    } catch (const Common::RecordError&) {
        field = T{};
    }
}

void ReadHomePositions(const nlohmann::json& json, HomePositions& positions) {
    const auto member = json.find("home_position");
    if (member == json.end() || member->is_null()) return;
    if (!member->is_object()) throw Common::RecordError("member \"home_position\" is not an object");
    HomePositions read;
    for (const auto& [userId, seat] : member->items()) {
        if (seat.is_null()) continue;
        ReadField(*member, userId.c_str(), read[userId]);
    }
    positions = std::move(read);
}

}  // namespace

std::int32_t TruncatedScore(double points) {
    if (!std::isfinite(points)) return 0;
    const double whole = std::trunc(points);
    if (whole <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (whole >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

const GameStartEventActivePlayer* GameStartEventData::FindPlayer(const std::string& userId) const {
    for (const GameStartEventActivePlayer& player : active_player_list) {
        if (player.user_id == userId) return &player;
    }
    return nullptr;
}

const std::vector<std::int32_t>* TurnUpdateEventData::PawnPositionsOf(const std::string& userId) const {
    for (const PawnData& pawns : pawn_data) {
        if (pawns.user_id == userId) return &pawns.pawn_positions;
    }
    return nullptr;
}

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
    player.points = TruncatedScore(points);
    return player;
}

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
    start.max_turn_skip_count = max_autoplay_count;
    start.event_time = last_event_time;
    start.game_start_time = 0;
    start.active_player_list.reserve(active_player_list.size());
    for (const RoomStateResEventActivePlayer& player : active_player_list)
        start.active_player_list.push_back(player.GetEventActivePlayer());
    return start;
}

void from_json(const nlohmann::json& json, GameStartEventActivePlayer& record) {
    ReadUnread(json, "room_player_id", record.room_player_id);
    ReadField(json, "user_id", record.user_id);
    ReadField(json, "username", record.username);
    ReadField(json, "profile_picture", record.profile_picture);
    ReadUnread(json, "player_position", record.player_position);
    ReadUnread(json, "pawn_color", record.pawn_color);
    ReadField(json, "pawn_positions", record.pawn_positions);
    ReadUnread(json, "total_match_played", record.total_match_played);
    ReadUnread(json, "game_win_count", record.game_win_count);
    ReadUnread(json, "game_lose_count", record.game_lose_count);
    ReadField(json, "points", record.points);
}

void from_json(const nlohmann::json& json, GameStartEventData& record) {
    ReadField(json, "tournament_id", record.tournament_id);
    ReadField(json, "tournament_type", record.tournament_type);
    ReadField(json, "prize_pool", record.prize_pool);
    ReadField(json, "room_id", record.room_id);
    ReadField(json, "player_turn", record.player_turn);
    ReadHomePositions(json, record.home_position);
    ReadUnread(json, "max_turn_skip_count", record.max_turn_skip_count);
    ReadField(json, "turn_time", record.turn_time);
    ReadField(json, "remaining_time", record.remaining_time);
    ReadField(json, "event_time", record.event_time);
    ReadField(json, "game_start_time", record.game_start_time);
    ReadField(json, "max_gameplay_time", record.max_gameplay_time);
    ReadField(json, "active_player_list", record.active_player_list);
}

void from_json(const nlohmann::json& json, DiceThrowResEventData& record) {
    ReadField(json, "room_id", record.room_id);
    ReadField(json, "user_id", record.user_id);
    ReadField(json, "dice_value", record.dice_value);
    ReadField(json, "can_move_token", record.can_move_token);
    ReadField(json, "six_roll_skip_turn", record.six_roll_skip_turn);
}

void from_json(const nlohmann::json& json, AttackData& record) {
    ReadField(json, "pawn_id", record.pawn_id);
    ReadField(json, "pawn_position", record.pawn_position);
    ReadField(json, "points", record.points);
    ReadField(json, "user_id", record.user_id);
}

void from_json(const nlohmann::json& json, PawnData& record) {
    ReadField(json, "pawn_positions", record.pawn_positions);
    ReadField(json, "user_id", record.user_id);
}

void from_json(const nlohmann::json& json, TurnUpdateEventData& record) {
    ReadField(json, "room_id", record.room_id);
    ReadField(json, "user_id", record.user_id);
    ReadField(json, "pawn_id", record.pawn_id);
    ReadField(json, "points", record.points);
    ReadField(json, "pawn_from", record.pawn_from);
    ReadField(json, "pawn_to", record.pawn_to);
    ReadField(json, "attack_data", record.attack_data);
    ReadField(json, "pawn_data", record.pawn_data);
    ReadField(json, "player_turn", record.player_turn);
    ReadUnread(json, "event_time", record.event_time);
    ReadField(json, "turn_time", record.turn_time);
    ReadField(json, "last_turn_update", record.last_turn_update);
    ReadField(json, "turn_skip_count", record.turn_skip_count);
    ReadField(json, "is_skip_turn", record.is_skip_turn);
}

void from_json(const nlohmann::json& json, MatchCompleteEventActivePlayer& record) {
    ReadField(json, "user_id", record.user_id);
    ReadField(json, "username", record.username);
    ReadField(json, "profile_picture", record.profile_picture);
    ReadField(json, "points", record.points);
    ReadField(json, "kill_count", record.kill_count);
    ReadField(json, "rank", record.rank);
    ReadField(json, "amount_won", record.amount_won);
}

void from_json(const nlohmann::json& json, MatchCompleteData& record) {
    ReadField(json, "room_id", record.room_id);
    ReadField(json, "tournament_id", record.tournament_id);
    ReadField(json, "tournament_type", record.tournament_type);
    ReadField(json, "active_player_list", record.active_player_list);
    ReadField(json, "is_game_completed", record.is_game_completed);
}

void from_json(const nlohmann::json& json, UserRoomLeftEventData& record) {
    ReadField(json, "user_id", record.user_id);
    ReadField(json, "room_id", record.room_id);
    ReadField(json, "points", record.points);
}

void from_json(const nlohmann::json&, InvalidRoomEventData&) {}

void from_json(const nlohmann::json& json, RoomStateResEventActivePlayer& record) {
    ReadUnread(json, "autoplay_left", record.autoplay_left);
    ReadUnread(json, "avatar_id", record.avatar_id);
    ReadUnread(json, "league_rank", record.league_rank);
    ReadUnread(json, "magic_dice", record.magic_dice);
    ReadUnread(json, "pawn_color", record.pawn_color);
    ReadField(json, "pawn_positions", record.pawn_positions);
    ReadUnread(json, "player_position", record.player_position);
    ReadField(json, "points", record.points);
    ReadField(json, "profile_picture", record.profile_picture);
    ReadUnread(json, "save_token", record.save_token);
    ReadUnread(json, "status", record.status);
    ReadField(json, "user_id", record.user_id);
    ReadField(json, "username", record.username);
    ReadUnread(json, "room_player_id", record.room_player_id);
    ReadUnread(json, "total_match_played", record.total_match_played);
    ReadUnread(json, "game_win_count", record.game_win_count);
    ReadUnread(json, "game_lose_count", record.game_lose_count);
}

void from_json(const nlohmann::json& json, RoomStateResEventData& record) {
    ReadField(json, "tournament_id", record.tournament_id);
    ReadField(json, "tournament_type", record.tournament_type);
    ReadField(json, "prize_pool", record.prize_pool);
    ReadField(json, "room_id", record.room_id);
    ReadField(json, "player_turn", record.player_turn);
    ReadField(json, "turn_time", record.turn_time);
    ReadUnread(json, "save_token_time", record.save_token_time);
    ReadUnread(json, "max_autoplay_count", record.max_autoplay_count);
    ReadField(json, "max_gameplay_time", record.max_gameplay_time);
    ReadUnread(json, "last_event_time", record.last_event_time);
    ReadField(json, "remaining_time", record.remaining_time);
    ReadUnread(json, "total_gameplay_time", record.total_gameplay_time);
    ReadUnread(json, "spectator_count", record.spectator_count);
    ReadUnread(json, "board_size", record.board_size);
    ReadUnread(json, "is_game_started", record.is_game_started);
    if (const auto member = json.find("last_broadcast_data"); member != json.end())
        record.last_broadcast_data = *member;
    ReadUnread(json, "time_left", record.time_left);
    ReadUnread(json, "max_player", record.max_player);
    ReadField(json, "active_player_list", record.active_player_list);
    ReadHomePositions(json, record.home_position);
}

void from_json(const nlohmann::json& json, RoomChatData& record) {
    ReadField(json, "user_id", record.user_id);
    ReadField(json, "room_id", record.room_id);
    ReadField(json, "type", record.type);
    ReadField(json, "predefined_chat_id", record.predefined_chat_id);
}

const nlohmann::json& PushDataOf(const nlohmann::json& push) {
    if (!push.is_object()) throw Common::RecordError("not a JSON object");
    const auto socketData = push.find("socketData");
    if (socketData == push.end() || !socketData->is_object())
        throw Common::RecordError("member \"socketData\" is not an object");
    const auto data = socketData->find("data");
    if (data == socketData->end() || !data->is_object())
        throw Common::RecordError("member \"data\" is not an object");
    return *data;
}

}  // namespace Zorvik::Networking::Data
