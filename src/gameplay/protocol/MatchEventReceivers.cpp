/*
 * Ties each kind of match push to its listener: every constructor passes one event type and the
 * listener on to the SocketEventReceiver base. Dice results and turn updates also hold the match
 * and override Accepts, so these two are turned away while the board is not set up. The other
 * receivers add no condition of their own.
 */
#include "gameplay/protocol/MatchEventReceivers.h"

#include <utility>

#include "engine/Log.h"
#include "gameplay/MatchState.h"

namespace Zorvik::GamePlay {

namespace {

using Type = Networking::SocketResponseGameEventType;

// Results of a board that does not exist yet (or is an earlier match's) would move the wrong tokens.
bool BoardIsSetUp(const MatchState& match, const char* what) {
    // The flag is read anew for each push, so a receiver may be built before the board is. A push
    // refused here is not kept for later.
    if (match.isGameplaySetupComplete) return true;
    Engine::Log::Info(what, " dropped: the board is not set up yet");
    return false;
}

}  // namespace

GameStartEventReceiver::GameStartEventReceiver(Listener listener)
    : SocketEventReceiver(Type::GameStart, std::move(listener)) {}

// The match is held by reference and must outlive the receiver.
DiceThrowEventReceiver::DiceThrowEventReceiver(const MatchState& match, Listener listener)
    : SocketEventReceiver(Type::DiceThrowResponse, std::move(listener)), match_(match) {}

// The push itself plays no part in the decision, hence the unnamed parameter.
bool DiceThrowEventReceiver::Accepts(const MatchPush<DiceThrowResEventData>&) const {
    return BoardIsSetUp(match_, "Dice result");
}

TurnUpdateEventReceiver::TurnUpdateEventReceiver(const MatchState& match, Listener listener)
    : SocketEventReceiver(Type::TurnUpdate, std::move(listener)), match_(match) {}

bool TurnUpdateEventReceiver::Accepts(const MatchPush<TurnUpdateEventData>&) const {
    return BoardIsSetUp(match_, "Turn update");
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

}  // namespace Zorvik::GamePlay
