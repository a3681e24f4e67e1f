#include "gameplay/protocol/GamePlaySocketEventDispatcherManager.h"

#include "core/PlayerData.h"

namespace Zorvik::Networking::Handlers {

void GamePlaySocketEventDispatcherManager::SendMagicDiceThrowRequest(bool isMagicDice, int diceValue) {
    diceThrow_.SendDiceThrowRequest(isMagicDice, diceValue);
}

void GamePlaySocketEventDispatcherManager::MoveToken(int pawnId, int from, int to) {
    tokenMovement_.MoveToken(pawnId, from, to);
}

void GamePlaySocketEventDispatcherManager::LeaveRoom() {
    roomLeave_.LeaveRoom();
    Common::PlayerData::Instance().hasJoinedTournament = false;
}

void GamePlaySocketEventDispatcherManager::SendRoomRejoinRequest() { roomRejoin_.SendRoomRejoinRequest(); }

void GamePlaySocketEventDispatcherManager::SendRoomChatRequest(int type, int predefinedChatId) {
    roomChat_.SendRoomChatRequest(type, predefinedChatId);
}

}  // namespace Zorvik::Networking::Handlers
