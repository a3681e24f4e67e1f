#include "gameplay/protocol/MatchEventReceivers.h"

#include <utility>

#include "core/PlayerData.h"
#include "engine/Log.h"

namespace Zorvik::Networking::Handlers {

namespace {

using Type = SocketResponseGameEventType;

// Results of a board that does not exist yet (or is an earlier match's) would move the wrong tokens.
bool BoardIsSetUp(const char* what) {
    if (Common::PlayerData::Instance().isGameplaySetupComplete) return true;
    Engine::Log::Info(what, " dropped: the board is not set up yet");
    return false;
}

}  // namespace

GameStartEventReceiver::GameStartEventReceiver(Listener listener)
    : SocketEventReceiver(Type::GameStart, std::move(listener)) {}

DiceThrowEventReciever::DiceThrowEventReciever(Listener listener)
    : SocketEventReceiver(Type::DiceThrowResponse, std::move(listener)) {}

bool DiceThrowEventReciever::Accepts(const Data::MatchPush<Data::DiceThrowResEventData>&) const {
    return BoardIsSetUp("Dice result");
}

TurnUpdateEventReceiver::TurnUpdateEventReceiver(Listener listener)
    : SocketEventReceiver(Type::TurnUpdate, std::move(listener)) {}

bool TurnUpdateEventReceiver::Accepts(const Data::MatchPush<Data::TurnUpdateEventData>&) const {
    return BoardIsSetUp("Turn update");
}

MatchCompleteEventReceiver::MatchCompleteEventReceiver(Listener listener)
    : SocketEventReceiver(Type::MatchComplete, std::move(listener)) {}

UserRoomLeftEventReceiver::UserRoomLeftEventReceiver(Listener listener)
    : SocketEventReceiver(Type::UserRoomLeft, std::move(listener)) {}

InvalidRoomEventReceiver::InvalidRoomEventReceiver(Listener listener)
    : SocketEventReceiver(Type::InvalidRoom, std::move(listener)) {}

RoomStateEventReceiver::RoomStateEventReceiver(Listener listener)
    : SocketEventReceiver(Type::RoomStateResponse, std::move(listener)) {}

RequestRefusedEventReceiver::RequestRefusedEventReceiver(Listener listener)
    : SocketEventReceiver(Type::RequestRefused, std::move(listener)) {}

RoomChatEventReceiver::RoomChatEventReceiver(Listener listener)
    : SocketEventReceiver(Type::RoomChat, std::move(listener)) {}

}  // namespace Zorvik::Networking::Handlers
