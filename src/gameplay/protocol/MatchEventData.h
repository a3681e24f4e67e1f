#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Zorvik::GamePlay {

// A score as shown: the whole part, held within int32 (a non-finite score counts 0).
std::int32_t TruncatedScore(double points);

// User id → seat number 1 … 4.
using HomePositions = std::map<std::string, std::int32_t>;

struct GameStartEventActivePlayer {
    std::int32_t room_player_id = 0;
    std::string user_id;
    std::string username;
    // Picture address; "" for none.
    std::string profile_picture;
    std::int32_t player_position = 0;
    std::string pawn_color;
    // Positions of tokens 1 … 4: 0 the base slot, 1 the start square, 57 home.
    std::vector<std::int32_t> pawn_positions;
    std::int32_t total_match_played = 0;
    std::int32_t game_win_count = 0;
    std::int32_t game_lose_count = 0;
    std::int32_t points = 0;
};

// Push 2, and what a room state converts into.
struct GameStartEventData {
    std::int64_t tournament_id = 0;
    // 1: four players, three winners; 2: two players, one winner.
    std::int64_t tournament_type = 0;
    double prize_pool = 0;
    std::int32_t room_id = 0;
    // User id of the player to move first.
    std::string player_turn;
    HomePositions home_position;
    std::int32_t max_turn_skip_count = 0;
    // Seconds per turn.
    std::int32_t turn_time = 0;
    // Seconds left in the current turn; 0 means a full turn.
    std::int32_t remaining_time = 0;
    std::int32_t event_time = 0;
    std::int32_t game_start_time = 0;
    std::int32_t max_gameplay_time = 0;
    std::vector<GameStartEventActivePlayer> active_player_list;

    // The seated player with this user id; null when there is none.
    const GameStartEventActivePlayer* FindPlayer(const std::string& userId) const;
};

// Push 3.
struct DiceThrowResEventData {
    std::int32_t room_id = 0;
    // Who rolled.
    std::string user_id;
    // 1 … 6; 0 shows nothing.
    std::int32_t dice_value = 0;
    bool can_move_token = false;
    // The third six in a row: the turn passes without a move.
    bool six_roll_skip_turn = false;
};

struct AttackData {
    // The captured token.
    std::int32_t pawn_id = 0;
    std::int32_t pawn_position = 0;
    // New score of the capturing player.
    float points = 0;
    // Owner of the captured token.
    std::string user_id;
};

struct PawnData {
    std::vector<std::int32_t> pawn_positions;
    std::string user_id;
};

// Push 4.
struct TurnUpdateEventData {
    std::int32_t room_id = 0;
    // The player whose turn just ended.
    std::string user_id;
    // The token that moved, 0 when none did.
    std::int32_t pawn_id = 0;
    // The ending player's new score.
    float points = 0;
    std::int32_t pawn_from = 0;
    std::int32_t pawn_to = 0;
    std::vector<AttackData> attack_data;
    std::vector<PawnData> pawn_data;
    // The player to move next.
    std::string player_turn;
    float event_time = 0;
    // Seconds for the next turn.
    float turn_time = 0;
    bool last_turn_update = false;
    std::int32_t turn_skip_count = 0;
    // The ending turn ran out without a move.
    bool is_skip_turn = false;

    // The token positions of this user; null when the update carries none.
    const std::vector<std::int32_t>* PawnPositionsOf(const std::string& userId) const;
};

struct MatchCompleteEventActivePlayer {
    std::string user_id;
    std::string username;
    std::string profile_picture;
    std::int32_t points = 0;
    std::int32_t kill_count = 0;
    std::int32_t rank = 0;
    float amount_won = 0;
};

// Push 5.
struct MatchCompleteData {
    std::int32_t room_id = 0;
    std::int64_t tournament_id = 0;
    std::int64_t tournament_type = 0;
    std::vector<MatchCompleteEventActivePlayer> active_player_list;
    bool is_game_completed = false;
};

// Push 6: a player left or was removed.
struct UserRoomLeftEventData {
    std::string user_id;
    std::int32_t room_id = 0;
    std::int32_t points = 0;
};

// Push 7 carries nothing the client reads.
struct InvalidRoomEventData {};

// The server did not carry out the asker's request; nothing in the room changed.
struct RequestRefusedEventData {
    std::int32_t room_id = 0;
    // The refused request's action, e.g. "sockets/dice/throw".
    std::string action;
    // Why, in the server's words.
    std::string message;
};

struct RoomStateResEventActivePlayer {
    std::int32_t autoplay_left = 0;
    std::int32_t avatar_id = 0;
    std::int64_t league_rank = 0;
    bool magic_dice = false;
    std::string pawn_color;
    std::vector<std::int32_t> pawn_positions;
    std::int32_t player_position = 0;
    float points = 0;
    std::string profile_picture;
    bool save_token = false;
    std::int32_t status = 0;
    std::string user_id;
    std::string username;
    std::int32_t room_player_id = 0;
    std::int32_t total_match_played = 0;
    std::int32_t game_win_count = 0;
    std::int32_t game_lose_count = 0;

    GameStartEventActivePlayer GetEventActivePlayer() const;
};

// Push 9: the full picture of a room, the answer to a rejoin.
struct RoomStateResEventData {
    std::int64_t tournament_id = 0;
    std::int64_t tournament_type = 0;
    double prize_pool = 0;
    std::int32_t room_id = 0;
    std::string player_turn;
    std::int32_t turn_time = 0;
    std::int32_t save_token_time = 0;
    std::int32_t max_autoplay_count = 0;
    std::int32_t max_gameplay_time = 0;
    std::int32_t last_event_time = 0;
    std::int32_t remaining_time = 0;
    std::int32_t total_gameplay_time = 0;
    std::int32_t spectator_count = 0;
    std::int32_t board_size = 0;
    bool is_game_started = false;
    // Carried unread, as its JSON text.
    std::string last_broadcast_data;
    std::int32_t time_left = 0;
    std::int32_t max_player = 0;
    std::vector<RoomStateResEventActivePlayer> active_player_list;
    HomePositions home_position;

    // The room as a game start record, the shape the match set-up takes.
    GameStartEventData GetGameStartEventData() const;
};

// Push 19: a chat message relayed to the room.
struct RoomChatData {
    // The sender.
    std::string user_id;
    std::int32_t room_id = 0;
    // 1 emoji, 2 predefined taunt.
    std::int32_t type = 0;
    // 1-based index into the emoji or taunt list.
    std::int32_t predefined_chat_id = 0;
};

// A whole push, {"event_name", "socketData": {"eventType", "data": Record}}; only "data" is read. A push
// without a "data" object is not one of ours and fails to decode.
template <class Record>
struct MatchPush {
    Record data;
};

void from_json(const nlohmann::json& json, GameStartEventActivePlayer& record);
void from_json(const nlohmann::json& json, GameStartEventData& record);
void from_json(const nlohmann::json& json, DiceThrowResEventData& record);
void from_json(const nlohmann::json& json, AttackData& record);
void from_json(const nlohmann::json& json, PawnData& record);
void from_json(const nlohmann::json& json, TurnUpdateEventData& record);
void from_json(const nlohmann::json& json, MatchCompleteEventActivePlayer& record);
void from_json(const nlohmann::json& json, MatchCompleteData& record);
void from_json(const nlohmann::json& json, UserRoomLeftEventData& record);
void from_json(const nlohmann::json& json, InvalidRoomEventData& record);
void from_json(const nlohmann::json& json, RequestRefusedEventData& record);
void from_json(const nlohmann::json& json, RoomStateResEventActivePlayer& record);
void from_json(const nlohmann::json& json, RoomStateResEventData& record);
void from_json(const nlohmann::json& json, RoomChatData& record);

// The "data" object of a push; throws Core::RecordError when there is none.
const nlohmann::json& PushDataOf(const nlohmann::json& push);

template <class Record>
void from_json(const nlohmann::json& json, MatchPush<Record>& push) {
    from_json(PushDataOf(json), push.data);
}

}  // namespace Zorvik::GamePlay
