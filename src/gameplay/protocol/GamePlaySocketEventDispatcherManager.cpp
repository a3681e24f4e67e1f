/*
 * Forwards each match request to the emitter that sends it; leaving also updates the local match
 * state.
 */
#include "gameplay/protocol/GamePlaySocketEventDispatcherManager.h"

#include "gameplay/MatchState.h"

namespace Zorvik::GamePlay {

void GamePlaySocketEventDispatcherManager::SendMagicDiceThrowRequest(bool isMagicDice, int diceValue) {
    diceThrow_.SendDiceThrowRequest(isMagicDice, diceValue);
}

void GamePlaySocketEventDispatcherManager::MoveToken(int pawnId, int from, int to) {
    tokenMovement_.MoveToken(pawnId, from, to);
}

void GamePlaySocketEventDispatcherManager::LeaveRoom(MatchState& match) {
    roomLeave_.LeaveRoom();
    // Once cleared, IsRegisteredIn fails for every tournament, so a game start that arrives after
    // the leave is ignored until the flag is set again.
    match.hasJoinedTournament = false;
}

void GamePlaySocketEventDispatcherManager::SendRoomRejoinRequest() { roomRejoin_.SendRoomRejoinRequest(); }

void GamePlaySocketEventDispatcherManager::SendRoomChatRequest(int type, int predefinedChatId) {
    roomChat_.SendRoomChatRequest(type, predefinedChatId);
}

}  // namespace Zorvik::GamePlay
