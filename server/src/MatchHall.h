#pragma once

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Clock.h"
#include "RoomShard.h"
#include "ServerCore.h"
#include "ServerOptions.h"
#include "Tournaments.h"
#include "UserStore.h"
#include "game/MatchRoom.h"

namespace Zorvik::Server {

// The running matches: opens a room for each seating group, routes socket requests to the player's room,
// drives the room clocks, and forgets a room once it has finished. The rooms live in shards, one per loop
// (see SetLoops), each touched only on its own loop; a room goes to the loop of a player's socket, so its
// requests and pushes seldom change threads. The hall and the results stay on the core's thread, except that
// Request may come from any thread; `push` is called on the rooms' loops.
class MatchHall {
public:
    // The newest socket of a user, if any.
    using SocketOf = std::function<std::optional<ConnectionId>(const std::string& userId)>;

    MatchHall(const IClock& clock, const ServerOptions& options, PushSink push, ResultSink results,
              SocketOf socketOf);

    // Called only while no loop runs; without loops the rooms run on the calling thread. The rooms are spread
    // over one shard per loop when none is open yet.
    void SetLoops(ILoops* loops);

    std::int32_t Open(const SeatingGroup& group, const UserStore& users);
    // From any thread. False when the user has no room to take the request; `noRoom` runs on the room's loop
    // when the room turns out to have finished before it got the request.
    bool Request(const std::string& userId, std::string_view action, nlohmann::json body,
                 std::function<void()> noRoom);
    bool IsPlaying(const std::string& userId) const;
    nlohmann::json RoomActive(const std::string& userId) const;
    nlohmann::json RoomUserTurn(const std::string& userId) const;
    void Tick();

private:
    struct Membership {
        std::int32_t roomId = 0;
        std::size_t shard = 0;
        bool playing = true;
    };

    RoomConfig Config(const SeatingGroup& group, const UserStore& users, std::int32_t roomId) const;
    std::uint64_t RoomSeed(std::int32_t roomId) const;
    std::size_t PlaceRoom(const SeatingGroup& group, std::int32_t roomId) const;
    void OnShard(std::size_t shard, std::function<void()> task) const;
    void MakeShards(std::size_t count);
    void OnCore(std::function<void()> task) const;
    // Runs the query on the room's shard and waits for its answer: the shards never wait on the core.
    nlohmann::json AskRoom(const std::string& userId,
                           nlohmann::json (RoomShard::*query)(std::int32_t, const std::string&,
                                                              std::chrono::milliseconds) const) const;
    void OnFinished(const MatchResult& result);

    const IClock& clock_;
    const ServerOptions& options_;
    PushSink push_;
    ResultSink results_;
    SocketOf socketOf_;
    ILoops* loops_ = nullptr;
    std::int32_t nextRoomId_ = 1;
    std::vector<std::unique_ptr<RoomShard>> shards_;
    // Rooms open on each shard, so idle shards are not woken by the clock.
    std::vector<int> openRooms_;
    std::map<std::int32_t, std::size_t> shardOfRoom_;
    // Held exclusively while roomOfUser_ changes (on the core's thread, its only writer, whose own reads need
    // no lock), shared by requests from the loops.
    mutable std::shared_mutex membersMutex_;
    std::map<std::string, Membership> roomOfUser_;
};

}  // namespace Zorvik::Server
