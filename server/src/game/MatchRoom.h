#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/Rules.h"

namespace Zorvik::Server {

// Event numbers of the match pushes, as the client dispatches them.
namespace MatchEventType {
inline constexpr int GameStart = 2;
inline constexpr int DiceThrowResponse = 3;
inline constexpr int TurnUpdate = 4;
inline constexpr int MatchComplete = 5;
inline constexpr int UserRoomLeft = 6;
inline constexpr int InvalidRoom = 7;
// The asker's request was refused: {"room_id", "action", "message"}.
inline constexpr int RequestRefused = 8;
inline constexpr int RoomStateResponse = 9;
inline constexpr int RoomChat = 19;
}  // namespace MatchEventType

// Socket actions a client sends to its room.
namespace MatchAction {
inline constexpr std::string_view DiceThrow = "sockets/dice/throw";
inline constexpr std::string_view TokenMove = "sockets/token/move";
inline constexpr std::string_view RoomLeave = "sockets/room/leave";
inline constexpr std::string_view RoomRejoin = "sockets/room/rejoin";
inline constexpr std::string_view RoomChat = "sockets/send/room/chat";
}  // namespace MatchAction

struct Seat {
    std::string userId;
    std::string username;
    std::string profilePicture;
    int avatarId = 0;
    bool isBot = false;
    int totalMatchPlayed = 0;
    int gameWinCount = 0;
    int gameLoseCount = 0;
};

struct RoomConfig {
    std::int32_t roomId = 0;
    std::int64_t tournamentId = 0;
    // 1: four players, three winners; 2: two players, one winner.
    int tournamentType = 2;
    double prizePool = 0.0;
    // Prize of rank 1, 2, ...; ranks beyond the list win nothing.
    std::vector<double> prizes;
    // Two or four seats, in turn order; they sit on seats 1 and 3, or 1 to 4.
    std::vector<Seat> seats;
    // Countdown between the game start push and the first turn.
    std::chrono::milliseconds startDelay{5000};
    std::chrono::milliseconds turnTime{30000};
    std::chrono::milliseconds matchTime{600000};
    std::chrono::milliseconds botDelay{1000};
    // Turns in a row a player may let run out; the one that reaches this removes the player.
    int maxSkippedTurns = 3;
    std::uint64_t seed = 0;
    // Honour "debug_dice_roll" in roll requests; never in a money game.
    bool allowDebugDice = false;
};

struct PlayerResult {
    std::string userId;
    std::string username;
    bool isBot = false;
    int rank = 0;
    int points = 0;
    int killCount = 0;
    double amountWon = 0.0;
    bool leftRoom = false;
};

struct MatchResult {
    std::int32_t roomId = 0;
    std::int64_t tournamentId = 0;
    int tournamentType = 0;
    // In rank order.
    std::vector<PlayerResult> players;
};

// Receives every push with the human users it goes to: the event number and the record under "data".
using PushSink =
    std::function<void(const std::vector<std::string>& userIds, int eventType, const nlohmann::json& data)>;
using ResultSink = std::function<void(const MatchResult&)>;

// One authoritative match. Not thread-safe: call it from one thread (or strand) only. `now` is the
// server clock (milliseconds since the epoch); pushes report it in seconds as the server time.
class MatchRoom {
public:
    MatchRoom(RoomConfig config, PushSink push, ResultSink result);

    // Empty when the config can be played; a room built from a bad config never starts.
    static std::string ConfigError(const RoomConfig& config);

    // Pushes the game start; the first turn begins after startDelay.
    void Start(std::chrono::milliseconds now);
    // A socket request of a seated user. False when the action is not a match action.
    bool OnRequest(const std::string& userId, std::string_view action, const nlohmann::json& body,
                   std::chrono::milliseconds now);
    // Runs every clock that is due by `now`: turn time-outs, the match clock, bot moves.
    void Tick(std::chrono::milliseconds now);
    // When Tick next has work; none once finished.
    std::optional<std::chrono::milliseconds> NextDeadline() const;

    bool Finished() const;
    std::int32_t RoomId() const;
    // Seated in this room, also after leaving or being removed.
    bool HasUser(const std::string& userId) const;
    // Seated and still playing.
    bool IsPlaying(const std::string& userId) const;

    // The "data" of "room/active" for this user; room_id 0 when the user has no running match here.
    nlohmann::json RoomActive(const std::string& userId, std::chrono::milliseconds now) const;
    // The "data" of "room/user/turn": names of the players who still have a final move.
    nlohmann::json RoomUserTurn(const std::string& userId, std::chrono::milliseconds now) const;

private:
    using Ms = std::chrono::milliseconds;

    enum class Phase { Idle, Countdown, AwaitRoll, AwaitMove, Finished };
    enum class Due { None, Play, MatchClock, TurnClock, Bot };

    struct Player {
        Seat seat;
        int points = 0;
        int kills = 0;
        int skippedTurns = 0;
        bool left = false;
        int leftOrder = 0;
        bool finalTurnDone = false;
    };

    struct TurnEnd {
        int pawnId = 0;
        int from = 0;
        int to = 0;
        std::vector<Capture> captures{};
        bool bonus = false;
        bool skipped = false;
        bool allHome = false;
    };

    // A token's walk on the client: 0.15 s a square and 0.1 s to settle; the next turn is counted from
    // its end.
    static constexpr Ms StepTime{150};
    static constexpr Ms SettleTime{100};

    std::pair<Ms, Due> NextDue() const;
    // Carries out a player's request; the reason when it is refused, else empty.
    std::string_view Apply(const std::string& userId, std::string_view action, const nlohmann::json& body,
                           Ms at);
    void Refuse(const std::string& userId, std::string_view action, std::string_view reason);
    void BeginPlay(Ms at);
    void StartTurn(std::size_t player, Ms at);
    void Roll(std::size_t player, const nlohmann::json& body, Ms at);
    void Move(std::size_t player, int pawnId, Ms at);
    void EndTurn(std::size_t player, const TurnEnd& end, Ms at);
    void RunBot(Ms at);
    void Leave(std::size_t player, Ms at);
    void Depart(std::size_t player);
    void Finish();
    void Rejoin(const std::string& userId, Ms now);
    void Chat(std::size_t player, std::int64_t type, std::int64_t chatId);

    int DrawDie();
    int DebugDie(const nlohmann::json& body) const;
    std::optional<std::size_t> IndexOf(const std::string& userId) const;
    std::size_t PlayingCount() const;
    // The next player after `after` in seat order who is still playing and, during the final turns,
    // still has a final turn to take.
    std::optional<std::size_t> NextPlayer(std::size_t after, bool finalTurnsOnly) const;
    std::vector<std::size_t> TurnOrderFrom(std::size_t first) const;
    std::vector<std::size_t> RankOrder() const;
    bool InTurn() const;

    void Broadcast(int eventType, nlohmann::json data);
    nlohmann::json TurnUpdateData(std::size_t player, const TurnEnd& end, std::size_t next, bool last,
                                  Ms at) const;
    nlohmann::json PawnData() const;
    nlohmann::json HomePositions(bool playingOnly) const;
    nlohmann::json GameStartData(Ms now) const;
    nlohmann::json RoomStateData(Ms now) const;
    nlohmann::json RoomStatePlayer(std::size_t player) const;
    MatchResult Result() const;
    nlohmann::json MatchCompleteData(const MatchResult& result) const;
    int TurnSecondsLeft(Ms now) const;
    int MatchSecondsLeft(Ms now) const;

    RoomConfig config_;
    PushSink push_;
    ResultSink result_;
    std::mt19937_64 rng_;
    std::vector<BoardPlayer> board_;
    std::vector<Player> players_;
    Phase phase_ = Phase::Idle;
    std::size_t current_ = 0;
    int roll_ = 0;
    int sixesInRow_ = 0;
    int leftCount_ = 0;
    bool finalTurns_ = false;
    Ms playFrom_{0};
    Ms matchEnd_{0};
    Ms turnDeadline_{0};
    std::optional<Ms> botActAt_;
    // Asked for the room before play began; answered when it begins.
    std::vector<std::string> waitingRejoins_;
    nlohmann::json lastBroadcast_ = nlohmann::json::object();
};

}  // namespace Zorvik::Server
