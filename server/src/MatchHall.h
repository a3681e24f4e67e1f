#pragma once

#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "Clock.h"
#include "ServerOptions.h"
#include "Tournaments.h"
#include "UserStore.h"
#include "game/MatchRoom.h"

namespace Zorvik::Server {

// The running matches: opens a room for each seating group, routes socket requests to the player's room,
// drives the room clocks, and drops a room once it has finished.
class MatchHall {
public:
    MatchHall(const IClock& clock, const ServerOptions& options, PushSink push, ResultSink results);

    std::int32_t Open(const SeatingGroup& group, const UserStore& users);
    // False when the user has no room to take the request.
    bool Request(const std::string& userId, std::string_view action, const nlohmann::json& body);
    bool IsPlaying(const std::string& userId) const;
    nlohmann::json RoomActive(const std::string& userId) const;
    nlohmann::json RoomUserTurn(const std::string& userId) const;
    void Tick();

private:
    MatchRoom* RoomOf(const std::string& userId) const;
    RoomConfig Config(const SeatingGroup& group, const UserStore& users, std::int32_t roomId) const;
    std::uint64_t RoomSeed(std::int32_t roomId) const;

    const IClock& clock_;
    const ServerOptions& options_;
    PushSink push_;
    ResultSink results_;
    std::int32_t nextRoomId_ = 1;
    std::map<std::int32_t, std::unique_ptr<MatchRoom>> rooms_;
    std::map<std::string, std::int32_t> roomOfUser_;
};

}  // namespace Zorvik::Server
