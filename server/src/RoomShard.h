#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "game/MatchRoom.h"

namespace Zorvik::Server {

// The rooms of one event loop. Only tasks on that loop call it, so a room is touched on one thread only.
class RoomShard {
public:
    // What the rooms tell the rest of the server; called on the shard's loop.
    struct Links {
        PushSink push;
        // The result of a room that has finished; the room is gone from the shard once this returns.
        ResultSink finished;
        // A human who left the room or was removed from it while it goes on.
        std::function<void(const std::string& userId, std::int32_t roomId)> departed;
    };

    explicit RoomShard(Links links) : links_(std::move(links)) {}

    void Open(RoomConfig config, std::chrono::milliseconds now);
    // False when the room has finished or is gone.
    bool Request(std::int32_t roomId, const std::string& userId, std::string_view action,
                 const nlohmann::json& body, std::chrono::milliseconds now);
    void Tick(std::chrono::milliseconds now);
    // Null when the room is gone.
    nlohmann::json RoomActive(std::int32_t roomId, const std::string& userId,
                              std::chrono::milliseconds now) const;
    nlohmann::json RoomUserTurn(std::int32_t roomId, const std::string& userId,
                                std::chrono::milliseconds now) const;

private:
    struct Entry {
        std::unique_ptr<MatchRoom> room;
        // The humans still playing, so a departure is reported once.
        std::vector<std::string> playing;
    };

    // Reports the departures of the room's last step, and drops the room once it has finished.
    void AfterStep(std::map<std::int32_t, Entry>::iterator entry);

    Links links_;
    std::map<std::int32_t, Entry> rooms_;
};

}  // namespace Zorvik::Server
