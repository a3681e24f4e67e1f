/*
 * Plays one side of a match by reading the pushes recorded for its socket and answering through
 * the core's text entry point. PlayToEnd alternates React with half-second steps of the manual
 * clock until a MatchComplete record has been stored. The index of the next unread push and the
 * last named player carry over between calls, so each push is handled once.
 */
#include "ScriptedPlayer.h"

#include "game/MatchRoom.h"

namespace Zorvik::Server::Testing {

using namespace std::chrono_literals;

ScriptedPlayer::ScriptedPlayer(CoreHarness& core, std::string token, ConnectionId socket)
    : core_(core), token_(std::move(token)), socket_(socket), userId_(core.UserId(token_)) {}

void ScriptedPlayer::Send(const char* action, nlohmann::json body) {
    nlohmann::json message = {
        {"method", "POST"}, {"action", action}, {"headers", {{"access_token", token_}}}};
    if (!body.is_null()) message["body"] = std::move(body);
    core_.server.OnSocketText(socket_, message.dump());
}

bool ScriptedPlayer::React() {
    // The size is read again on every pass, so pushes recorded in this vector during a Send are
    // handled in the same call.
    const std::vector<nlohmann::json>& pushes = core_.out.Pushes(socket_);
    for (; seen_ < pushes.size(); ++seen_) {
        const nlohmann::json& push = pushes[seen_];
        const nlohmann::json& data = push["socketData"]["data"];
        switch (EventTypeOf(push)) {
            case MatchEventType::GameStart:
            case MatchEventType::TurnUpdate:
                turn_ = data.value("player_turn", "");
                break;
            case MatchEventType::DiceThrowResponse:
                // Rolls of the other players arrive here too and must not count as this player's
                // dice.
                if (data["user_id"] != userId_) break;
                myDice_.push_back(data["dice_value"].get<int>());
                if (!data["can_move_token"].get<bool>()) break;
                for (int pawn = 1; pawn <= 4; ++pawn) Send("sockets/token/move", {{"pawn_id", pawn}});
                break;
            case MatchEventType::MatchComplete:
                complete_ = data;
                break;
            default:
                break;
        }
    }
    // The roll waits until all pending pushes are read, so it rests on the latest turn. The turn
    // is not cleared afterwards: the next call asks again unless a push has named someone else.
    if (!complete_ && turn_ == userId_) {
        Send("sockets/dice/throw",
             askedDice ? nlohmann::json{{"debug_dice_roll", *askedDice}} : nlohmann::json());
    }
    return complete_.has_value();
}

// The default of 20000 steps of 500 ms gives a match 10000 seconds of game time.
std::optional<nlohmann::json> ScriptedPlayer::PlayToEnd(int maxSteps) {
    for (int step = 0; step < maxSteps; ++step) {
        if (React()) return complete_;
        core_.Advance(500ms);
    }
    return std::nullopt;
}

}  // namespace Zorvik::Server::Testing
