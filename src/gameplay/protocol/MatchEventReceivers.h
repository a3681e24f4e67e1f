#pragma once

#include "gameplay/protocol/MatchEventData.h"
#include "net/SocketEventReceiver.h"

namespace Zorvik::GamePlay {
struct MatchState;
}

namespace Zorvik::Networking::Handlers {

// One receiver per match push. Each registers on construction and unregisters at the next scene
// unload; a push it cannot decode is logged and dropped.

class GameStartEventReceiver : public SocketEventReceiver<Data::MatchPush<Data::GameStartEventData>> {
public:
    explicit GameStartEventReceiver(Listener listener);
};

// Dropped until the board of the match is set up.
class DiceThrowEventReciever : public SocketEventReceiver<Data::MatchPush<Data::DiceThrowResEventData>> {
public:
    DiceThrowEventReciever(const GamePlay::MatchState& match, Listener listener);

protected:
    bool Accepts(const Data::MatchPush<Data::DiceThrowResEventData>& push) const override;

private:
    const GamePlay::MatchState& match_;
};

// Dropped until the board of the match is set up.
class TurnUpdateEventReceiver : public SocketEventReceiver<Data::MatchPush<Data::TurnUpdateEventData>> {
public:
    TurnUpdateEventReceiver(const GamePlay::MatchState& match, Listener listener);

protected:
    bool Accepts(const Data::MatchPush<Data::TurnUpdateEventData>& push) const override;

private:
    const GamePlay::MatchState& match_;
};

class MatchCompleteEventReceiver : public SocketEventReceiver<Data::MatchPush<Data::MatchCompleteData>> {
public:
    explicit MatchCompleteEventReceiver(Listener listener);
};

class UserRoomLeftEventReceiver : public SocketEventReceiver<Data::MatchPush<Data::UserRoomLeftEventData>> {
public:
    explicit UserRoomLeftEventReceiver(Listener listener);
};

// Reads nothing: any push of its type counts, whatever it carries.
class InvalidRoomEventReceiver : public SocketEventReceiver<Data::InvalidRoomEventData> {
public:
    explicit InvalidRoomEventReceiver(Listener listener);
};

class RequestRefusedEventReceiver
    : public SocketEventReceiver<Data::MatchPush<Data::RequestRefusedEventData>> {
public:
    explicit RequestRefusedEventReceiver(Listener listener);
};

class RoomStateEventReceiver : public SocketEventReceiver<Data::MatchPush<Data::RoomStateResEventData>> {
public:
    explicit RoomStateEventReceiver(Listener listener);
};

class RoomChatEventReceiver : public SocketEventReceiver<Data::MatchPush<Data::RoomChatData>> {
public:
    explicit RoomChatEventReceiver(Listener listener);
};

}  // namespace Zorvik::Networking::Handlers
