/*
 * Builds and sends the socket requests of a match. Each dispatcher's public call stores its
 * arguments, if it has any, and passes its Action to SendSocketRequest, which has
 * CreateSocketParams fill the parameters and then hands over to the base to send. The parameters
 * are rebuilt on each send, so the token is read from the login at that moment. Fields must be set
 * before the send because CreateSocketParams reads them.
 */
#include "gameplay/protocol/MatchEventDispatchers.h"

#include <nlohmann/json.hpp>

#include "core/LoginData.h"
#include "gameplay/MatchState.h"

namespace Zorvik::GamePlay {

namespace {

// {"action", "method", "headers"}: the order most match requests go out in.
void FillActionFirst(Networking::SocketParameters& params, const char* action, const std::string& token) {
    // Starting from an empty object drops the body of an earlier send: an ordinary throw after a
    // magic one would otherwise still carry debug_dice_roll.
    params = Networking::SocketParameters::object();
    params["action"] = action;
    params["method"] = "POST";
    params["headers"] = Networking::SocketParameters{{"access_token", token}};
}

}  // namespace

// Callers here do not test for the empty string, so a request built while signed out still reaches
// the base, with an empty access_token.
std::string MatchEventDispatcher::Token() const {
    const Core::LoginData* login = match_.Login();
    return login ? login->access_token : std::string();
}

void DiceThrowEventDispatcher::SendDiceThrowRequest(bool isMagicDice, int diceValue) {
    isMagicDice_ = isMagicDice;
    diceValue_ = diceValue;
    SendSocketRequest(Action);
}

void DiceThrowEventDispatcher::CreateSocketParams() {
    FillActionFirst(SocketParams(), Action, Token());
    // diceValue_ counts only for a magic throw: (true, 6) adds {"debug_dice_roll": 6}, while
    // (false, 6) leaves the body out.
    if (isMagicDice_) SocketParams()["body"] = Networking::SocketParameters{{"debug_dice_roll", diceValue_}};
}

void DiceThrowEventDispatcher::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    Networking::BaseSocketEventHandler::SendSocketRequest(eventName);
}

// Only pawnId goes into the request; From() and To() give back the positions of the latest call.
void TokenMovementEventDispatcher::MoveToken(int pawnId, int from, int to) {
    pawnId_ = pawnId;
    from_ = from;
    to_ = to;
    SendSocketRequest(Action);
}

void TokenMovementEventDispatcher::CreateSocketParams() {
    Networking::FillSocketRequest(SocketParams(), Action, Token());
    SocketParams()["body"] = Networking::SocketParameters{{"pawn_id", pawnId_}};
}

void TokenMovementEventDispatcher::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    Networking::BaseSocketEventHandler::SendSocketRequest(eventName);
}

void RoomLeaveEventDispatcherr::LeaveRoom() { SendSocketRequest(Action); }

void RoomLeaveEventDispatcherr::CreateSocketParams() { FillActionFirst(SocketParams(), Action, Token()); }

void RoomLeaveEventDispatcherr::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    Networking::BaseSocketEventHandler::SendSocketRequest(eventName);
}

void UserRoomReJoinEventDispatcher::SendRoomRejoinRequest() { SendSocketRequest(Action); }

void UserRoomReJoinEventDispatcher::CreateSocketParams() { FillActionFirst(SocketParams(), Action, Token()); }

void UserRoomReJoinEventDispatcher::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    Networking::BaseSocketEventHandler::SendSocketRequest(eventName);
}

void RoomChatEventDispatcher::SendRoomChatRequest(int type, int predefinedChatId) {
    type_ = type;
    predefinedChatId_ = predefinedChatId;
    SendSocketRequest(Action);
}

void RoomChatEventDispatcher::CreateSocketParams() {
    FillActionFirst(SocketParams(), Action, Token());
    // SendRoomChatRequest(2, 3) gives {"type": 2, "predefined_chat_id": 3}.
    SocketParams()["body"] =
        Networking::SocketParameters{{"type", type_}, {"predefined_chat_id", predefinedChatId_}};
}

void RoomChatEventDispatcher::SendSocketRequest(const std::string& eventName) {
    CreateSocketParams();
    Networking::BaseSocketEventHandler::SendSocketRequest(eventName);
}

}  // namespace Zorvik::GamePlay
