#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "net/BaseRestAPIHandler.h"
#include "net/ResponseMessage.h"

namespace Zorvik::GamePlay {

// The answer of "room/active".
struct RejoinData : Networking::ResponseMessage {
    // 0: the user sits in no running match.
    std::int32_t room_id = 0;
    std::int64_t game_start_remaining_time = 0;
    std::int64_t gameplay_remaining_time = 0;

    bool IsRejoinPossible() const { return room_id != 0; }
    std::string ToString() const;
};

// The answer of "room/user/turn".
struct RoomUserTurnEventData : Networking::ResponseMessage {
    // Names of the players whose final move is still to come.
    std::vector<std::string> remaining_turn_users;
};

void from_json(const nlohmann::json& json, RejoinData& data);
void from_json(const nlohmann::json& json, RoomUserTurnEventData& data);

struct MatchState;

// "room/active" answered as RejoinData. Asked before the login has finished, it waits for the login
// to become ready and is sent then, once.
class RoomActiveEventHandler : public Networking::RestAPIHandler<RejoinData> {
public:
    static constexpr const char* MethodPath = "room/active";

    // The request carries the token of the match's session; `match` outlives this.
    RoomActiveEventHandler(Engine::Ref<Networking::RestApiManager> rest, const MatchState& match)
        : RestAPIHandler(std::move(rest)), match_(match) {}
    ~RoomActiveEventHandler() override;

    void RequestRoomActive(Callback onSuccess, Callback onFail);
    void SendGetRequest() override;

    bool IsWaitingForLogin() const { return loginToken_ != 0; }

private:
    void StopWaiting();

    const MatchState& match_;
    Engine::EventToken loginToken_ = 0;
};

// "room/user/turn": who still has a final move once the match clock has run out.
class RoomUserTurnEventHandler : public Networking::RestAPIHandler<RoomUserTurnEventData> {
public:
    static constexpr const char* MethodPath = "room/user/turn";

    RoomUserTurnEventHandler(Engine::Ref<Networking::RestApiManager> rest, const MatchState& match)
        : RestAPIHandler(std::move(rest)), match_(match) {}

    void RequestRoomUserTurn(Callback onSuccess, Callback onFail);
    void SendGetRequest() override;

private:
    const MatchState& match_;
};

}  // namespace Zorvik::GamePlay
