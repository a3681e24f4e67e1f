#pragma once

#include "gameplay/protocol/MatchEventDispatchers.h"

namespace Zorvik::GamePlay {
struct MatchState;

// The match requests, one emitter each. A plain object: create one where requests are sent.
class GamePlaySocketEventDispatcherManager {
public:
    // The requests carry the token of the match's session; `match` outlives this.
    explicit GamePlaySocketEventDispatcherManager(const MatchState& match)
        : diceThrow_(match), tokenMovement_(match), roomLeave_(match), roomRejoin_(match), roomChat_(match) {}
    GamePlaySocketEventDispatcherManager(const GamePlaySocketEventDispatcherManager&) = delete;
    GamePlaySocketEventDispatcherManager& operator=(const GamePlaySocketEventDispatcherManager&) = delete;

    void SendMagicDiceThrowRequest(bool isMagicDice, int diceValue);
    void MoveToken(int pawnId, int from, int to);
    // Sends the leave and forgets the match's joined tournament.
    void LeaveRoom(MatchState& match);
    void SendRoomRejoinRequest();
    void SendRoomChatRequest(int type, int predefinedChatId);

    const TokenMovementEventDispatcher& TokenMovement() const { return tokenMovement_; }

private:
    DiceThrowEventDispatcher diceThrow_;
    TokenMovementEventDispatcher tokenMovement_;
    RoomLeaveEventDispatcherr roomLeave_;
    UserRoomReJoinEventDispatcher roomRejoin_;
    RoomChatEventDispatcher roomChat_;
};

}  // namespace Zorvik::GamePlay
