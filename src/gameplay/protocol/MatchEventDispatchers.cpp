#include "gameplay/protocol/MatchEventDispatchers.h"

#include <nlohmann/json.hpp>

#include "core/LoginData.h"
#include "core/PlayerData.h"

namespace Zorvik::Networking::Handlers {

namespace {

SocketParameters TokenHeaders() {
    const auto& login = Common::PlayerData::Instance().loginData;
    return SocketParameters{{"access_token", login ? login->access_token : std::string()}};
}

// {"action", "method", "headers"}: the order most match requests go out in.
void FillActionFirst(SocketParameters& params, const char* action) {
    params = SocketParameters::object();
    params["action"] = action;
    params["method"] = "POST";
    params["headers"] = TokenHeaders();
}

}  // namespace

void DiceThrowEventDispatcher::SendDiceThrowRequest(bool isMagicDice, int diceValue) {
    isMagicDice_ = isMagicDice;
    diceValue_ = diceValue;
    SendSocketRequest(Action);
}

void DiceThrowEventDispatcher::CreateSocketParams() {
    FillActionFirst(SocketParams(), Action);
    if (isMagicDice_) SocketParams()["body"] = SocketParameters{{"debug_dice_roll", diceValue_}};
}

void DiceThrowEventDispatcher::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    BaseSocketEventHandler::SendSocketRequest(eventName);
}

void TokenMovmentEventDispatcher::MoveToken(int pawnId, int from, int to) {
    pawnId_ = pawnId;
    from_ = from;
    to_ = to;
    SendSocketRequest(Action);
}

void TokenMovmentEventDispatcher::CreateSocketParams() {
    FillSocketRequest(SocketParams(), Action);
    SocketParams()["body"] = SocketParameters{{"pawn_id", pawnId_}};
}

void TokenMovmentEventDispatcher::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    BaseSocketEventHandler::SendSocketRequest(eventName);
}

void RoomLeaveEventDispatcherr::LeaveRoom() { SendSocketRequest(Action); }

void RoomLeaveEventDispatcherr::CreateSocketParams() { FillActionFirst(SocketParams(), Action); }

void RoomLeaveEventDispatcherr::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    BaseSocketEventHandler::SendSocketRequest(eventName);
}

void UserRoomReJoinEventDispatcher::SendRoomRejoinRequest() { SendSocketRequest(Action); }

void UserRoomReJoinEventDispatcher::CreateSocketParams() { FillActionFirst(SocketParams(), Action); }

void UserRoomReJoinEventDispatcher::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    BaseSocketEventHandler::SendSocketRequest(eventName);
}

void RoomChatEventDispatcher::SendRoomChatRequest(int type, int predefinedChatId) {
    type_ = type;
    predefinedChatId_ = predefinedChatId;
    SendSocketRequest(Action);
}

void RoomChatEventDispatcher::CreateSocketParams() {
    FillActionFirst(SocketParams(), Action);
    SocketParams()["body"] = SocketParameters{{"type", type_}, {"predefined_chat_id", predefinedChatId_}};
}

void RoomChatEventDispatcher::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    BaseSocketEventHandler::SendSocketRequest(eventName);
}

}  // namespace Zorvik::Networking::Handlers
