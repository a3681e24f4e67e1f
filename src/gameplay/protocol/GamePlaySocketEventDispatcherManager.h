#pragma once

#include "gameplay/protocol/MatchEventDispatchers.h"

namespace Zorvik::GamePlay {
struct MatchState;
}

namespace Zorvik::Networking::Handlers {

// The match requests, one emitter each. A plain object: create one where requests are sent.
class GamePlaySocketEventDispatcherManager {
public:
    GamePlaySocketEventDispatcherManager() = default;
    GamePlaySocketEventDispatcherManager(const GamePlaySocketEventDispatcherManager&) = delete;
    GamePlaySocketEventDispatcherManager& operator=(const GamePlaySocketEventDispatcherManager&) = delete;

    void SendMagicDiceThrowRequest(bool isMagicDice, int diceValue);
    void MoveToken(int pawnId, int from, int to);
    // Sends the leave and forgets the match's joined tournament.
    void LeaveRoom(GamePlay::MatchState& match);
    void SendRoomRejoinRequest();
    void SendRoomChatRequest(int type, int predefinedChatId);

    const TokenMovmentEventDispatcher& TokenMovement() const { return tokenMovement_; }

private:
    DiceThrowEventDispatcher diceThrow_;
    TokenMovmentEventDispatcher tokenMovement_;
    RoomLeaveEventDispatcherr roomLeave_;
    UserRoomReJoinEventDispatcher roomRejoin_;
    RoomChatEventDispatcher roomChat_;
};

}  // namespace Zorvik::Networking::Handlers

namespace Zorvik::GamePlay {
using Networking::Handlers::GamePlaySocketEventDispatcherManager;
}
