#pragma once

#include "gameplay/protocol/MatchEventData.h"
#include "net/SocketEventReceiver.h"

namespace Zorvik::GamePlay {
struct MatchState;

// One receiver per match push. Each registers on construction and unregisters at the next scene
// unload; a push it cannot decode is logged and dropped.

class GameStartEventReceiver : public Networking::SocketEventReceiver<MatchPush<GameStartEventData>> {
public:
    explicit GameStartEventReceiver(Listener listener);
};

// Dropped until the board of the match is set up.
class DiceThrowEventReceiver : public Networking::SocketEventReceiver<MatchPush<DiceThrowResEventData>> {
public:
    DiceThrowEventReceiver(const MatchState& match, Listener listener);

protected:
    bool Accepts(const MatchPush<DiceThrowResEventData>& push) const override;

private:
    const MatchState& match_;
};

// Dropped until the board of the match is set up.
class TurnUpdateEventReceiver : public Networking::SocketEventReceiver<MatchPush<TurnUpdateEventData>> {
public:
    TurnUpdateEventReceiver(const MatchState& match, Listener listener);

protected:
    bool Accepts(const MatchPush<TurnUpdateEventData>& push) const override;

private:
    const MatchState& match_;
};

class MatchCompleteEventReceiver : public Networking::SocketEventReceiver<MatchPush<MatchCompleteData>> {
public:
    explicit MatchCompleteEventReceiver(Listener listener);
};

class UserRoomLeftEventReceiver : public Networking::SocketEventReceiver<MatchPush<UserRoomLeftEventData>> {
public:
    explicit UserRoomLeftEventReceiver(Listener listener);
};

// Reads nothing: any push of its type counts, whatever it carries.
class InvalidRoomEventReceiver : public Networking::SocketEventReceiver<InvalidRoomEventData> {
public:
    explicit InvalidRoomEventReceiver(Listener listener);
};

class RequestRefusedEventReceiver
    : public Networking::SocketEventReceiver<MatchPush<RequestRefusedEventData>> {
public:
    explicit RequestRefusedEventReceiver(Listener listener);
};

class RoomStateEventReceiver : public Networking::SocketEventReceiver<MatchPush<RoomStateResEventData>> {
public:
    explicit RoomStateEventReceiver(Listener listener);
};

class RoomChatEventReceiver : public Networking::SocketEventReceiver<MatchPush<RoomChatData>> {
public:
    explicit RoomChatEventReceiver(Listener listener);
};

}  // namespace Zorvik::GamePlay
