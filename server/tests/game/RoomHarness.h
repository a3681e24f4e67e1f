/*
 * Drives one MatchRoom from a test on a hand-moved clock. MakeConfig turns seats into fixed
 * settings; RoomHarness owns the room, passes it the current time and collects what its two
 * callbacks deliver. Start comes first, then Advance and Send move the game along, while Roll and
 * MovePawn pick their sender by reading the log back through Turn. Take and Events cut that log
 * into stretches whose order a test can compare.
 */
#pragma once

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "game/MatchRoom.h"

namespace Zorvik::Server::Testing {

using nlohmann::json;
using Ms = std::chrono::milliseconds;

// One recipient's copy of a push: a push to three users is logged as three entries, in the order
// the room listed them.
struct Push {
    std::string userId;
    int eventType = 0;
    json data;
};

inline Seat Human(const std::string& id) {
    return Seat{.userId = id, .username = "name-" + id, .profilePicture = "", .isBot = false};
}

inline Seat Bot(const std::string& id) {
    return Seat{.userId = id, .username = "bot-" + id, .profilePicture = "", .isBot = true};
}

inline RoomConfig MakeConfig(std::vector<Seat> seats) {
    RoomConfig config;
    config.roomId = 42;
    config.tournamentId = 7;
    // Four seats give type 1 and a pool of 100 split 50/30/20/0; any other count gives type 2 and
    // 80/0. The size has to be read before seats is moved from below.
    config.tournamentType = seats.size() == 4 ? 1 : 2;
    config.prizePool = seats.size() == 4 ? 100.0 : 80.0;
    config.prizes = seats.size() == 4 ? std::vector<double>{50, 30, 20, 0} : std::vector<double>{80, 0};
    config.seats = std::move(seats);
    config.startDelay = Ms{5000};
    config.turnTime = Ms{10000};
    config.matchTime = Ms{600000};
    config.botDelay = Ms{1000};
    config.maxSkippedTurns = 3;
    config.seed = 7;
    config.allowDebugDice = true;
    return config;
}

// A room on a manual clock that records every push and result.
class RoomHarness {
public:
    // Both callbacks capture this, so the harness must stay at one address while the room lives.
    explicit RoomHarness(RoomConfig config)
        : room_(std::make_unique<MatchRoom>(
              std::move(config),
              [this](const std::vector<std::string>& userIds, int eventType, const json& data) {
                  for (const std::string& userId : userIds) log_.push_back({userId, eventType, data});
              },
              [this](const MatchResult& result) { results_.push_back(result); })) {}

    MatchRoom& Room() { return *room_; }
    Ms Now() const { return now_; }
    const std::vector<Push>& Log() const { return log_; }
    const std::vector<MatchResult>& Results() const { return results_; }

    void Start() { room_->Start(now_); }

    // Ticks once, after the whole jump: 10000 ms is a single Tick at the new time, not one per
    // deadline passed.
    void Advance(Ms by) {
        now_ += by;
        room_->Tick(now_);
    }

    bool Send(const std::string& userId, std::string_view action, const json& body = json::object()) {
        return room_->OnRequest(userId, action, body, now_);
    }

    // Pushes since the last call.
    std::vector<Push> Take() {
        // Copies without removing, so Turn and Last still search the whole log. With 5 pushes
        // logged and 3 taken, it returns the last 2 and the mark moves to 5.
        std::vector<Push> fresh(log_.begin() + static_cast<std::ptrdiff_t>(taken_), log_.end());
        taken_ = log_.size();
        return fresh;
    }

    // The player to move as the latest game start or turn update told it.
    std::string Turn() const {
        for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
            if (it->eventType == MatchEventType::TurnUpdate || it->eventType == MatchEventType::GameStart) {
                return it->data["player_turn"];
            }
        }
        // Before the first game start or turn update there is no mover, and Roll would send an
        // empty user id.
        return {};
    }

    // The data of the latest push of this type.
    json Last(int eventType) const {
        for (auto it = log_.rbegin(); it != log_.rend(); ++it) {
            if (it->eventType == eventType) return it->data;
        }
        return nullptr;
    }

    // The player to move rolls `die` through the debug field.
    void Roll(int die) { Send(Turn(), MatchAction::DiceThrow, {{"debug_dice_roll", die}}); }
    void MovePawn(int pawnId) { Send(Turn(), MatchAction::TokenMove, {{"pawn_id", pawnId}}); }

private:
    std::vector<Push> log_;
    std::vector<MatchResult> results_;
    std::size_t taken_ = 0;
    Ms now_{1'700'000'000'000};
    // Declared last so that it is destroyed first, while the log and results its callbacks write
    // to still exist.
    std::unique_ptr<MatchRoom> room_;
};

// (user, event) pairs of a stretch of pushes, for order checks.
inline std::vector<std::pair<std::string, int>> Events(const std::vector<Push>& pushes) {
    std::vector<std::pair<std::string, int>> events;
    for (const Push& push : pushes) events.emplace_back(push.userId, push.eventType);
    return events;
}

}  // namespace Zorvik::Server::Testing
