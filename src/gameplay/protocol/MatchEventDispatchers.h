#pragma once

#include <string>

#include "net/BaseSocketEventHandler.h"

namespace Zorvik::GamePlay {
struct MatchState;

// Each match request carries only the signed-in user's token: the server knows the room from it.
class MatchEventDispatcher : public Networking::BaseSocketEventHandler {
public:
    // `match` outlives the dispatcher.
    explicit MatchEventDispatcher(const MatchState& match) : match_(match) {}

protected:
    // Read when the request is built: empty while signed out.
    std::string Token() const;

private:
    const MatchState& match_;
};

// "sockets/dice/throw"; a magic roll asks for its value in the body.
class DiceThrowEventDispatcher : public MatchEventDispatcher {
public:
    using MatchEventDispatcher::MatchEventDispatcher;
    static constexpr const char* Action = "sockets/dice/throw";

    void SendDiceThrowRequest(bool isMagicDice, int diceValue);
    void CreateSocketParams() override;
    void SendSocketRequest(const std::string& eventName) override;

private:
    bool isMagicDice_ = false;
    int diceValue_ = 0;
};

// "sockets/token/move" with the token (1 … 4), or 0 to pass. The positions of the move stay here.
class TokenMovementEventDispatcher : public MatchEventDispatcher {
public:
    using MatchEventDispatcher::MatchEventDispatcher;
    static constexpr const char* Action = "sockets/token/move";

    void MoveToken(int pawnId, int from, int to);
    void CreateSocketParams() override;
    void SendSocketRequest(const std::string& eventName) override;

    int PawnId() const { return pawnId_; }
    int From() const { return from_; }
    int To() const { return to_; }

private:
    int pawnId_ = 0;
    int from_ = 0;
    int to_ = 0;
};

// "sockets/room/leave": the player leaves the match for good.
class RoomLeaveEventDispatcherr : public MatchEventDispatcher {
public:
    using MatchEventDispatcher::MatchEventDispatcher;
    static constexpr const char* Action = "sockets/room/leave";

    void LeaveRoom();
    void CreateSocketParams() override;
    void SendSocketRequest(const std::string& eventName) override;
};

// "sockets/room/rejoin": asks for the room state.
class UserRoomReJoinEventDispatcher : public MatchEventDispatcher {
public:
    using MatchEventDispatcher::MatchEventDispatcher;
    static constexpr const char* Action = "sockets/room/rejoin";

    void SendRoomRejoinRequest();
    void CreateSocketParams() override;
    void SendSocketRequest(const std::string& eventName) override;
};

// "sockets/send/room/chat": an emoji (type 1) or a predefined taunt (type 2) by its 1-based id.
class RoomChatEventDispatcher : public MatchEventDispatcher {
public:
    using MatchEventDispatcher::MatchEventDispatcher;
    static constexpr const char* Action = "sockets/send/room/chat";

    void SendRoomChatRequest(int type, int predefinedChatId);
    void CreateSocketParams() override;
    void SendSocketRequest(const std::string& eventName) override;

private:
    int type_ = 0;
    int predefinedChatId_ = 0;
};

}  // namespace Zorvik::GamePlay
