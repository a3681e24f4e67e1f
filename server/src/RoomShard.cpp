/*
 * Runs the matches of one loop: it opens rooms, passes player requests to them and wakes them when
 * a deadline is due. Whatever steps a room, be it Open, Request or Tick, ends in AfterStep, which
 * reports departed players and erases a finished room. An iterator to the room must therefore not
 * be used after that call.
 */
#include "RoomShard.h"

#include <algorithm>

namespace Zorvik::Server {

void RoomShard::Open(RoomConfig config, std::chrono::milliseconds now) {
    // The id and the human players are read here because config is moved into the room below.
    const std::int32_t roomId = config.roomId;
    Entry entry;
    for (const Seat& seat : config.seats) {
        if (!seat.isBot) entry.playing.push_back(seat.userId);
    }
    entry.room = std::make_unique<MatchRoom>(std::move(config), links_.push, links_.finished);
    // An entry already under this id is replaced, and its room destroyed. The new room is in the
    // map before it starts, so AfterStep can erase it if the start already finishes it.
    const auto placed = rooms_.insert_or_assign(roomId, std::move(entry)).first;
    placed->second.room->Start(now);
    AfterStep(placed);
}

// True means only that the room was given the request, not that it accepted the action.
bool RoomShard::Request(std::int32_t roomId, const std::string& userId, std::string_view action,
                        const nlohmann::json& body, std::chrono::milliseconds now) {
    const auto entry = rooms_.find(roomId);
    if (entry == rooms_.end() || entry->second.room->Finished()) return false;
    entry->second.room->OnRequest(userId, action, body, now);
    AfterStep(entry);
    return true;
}

void RoomShard::Tick(std::chrono::milliseconds now) {
    for (auto entry = rooms_.begin(); entry != rooms_.end();) {
        // The loop moves on before the step, since AfterStep may erase the current entry; erasing
        // from a std::map leaves the other iterators valid.
        const auto current = entry++;
        const auto due = current->second.room->NextDeadline();
        // A room due at 5000 ms is skipped at 4999 and stepped at 5000. One without a deadline
        // waits for a request.
        if (!due || *due > now) continue;
        current->second.room->Tick(now);
        AfterStep(current);
    }
}

nlohmann::json RoomShard::RoomActive(std::int32_t roomId, const std::string& userId,
                                     std::chrono::milliseconds now) const {
    const auto entry = rooms_.find(roomId);
    return entry == rooms_.end() ? nlohmann::json() : entry->second.room->RoomActive(userId, now);
}

nlohmann::json RoomShard::RoomUserTurn(std::int32_t roomId, const std::string& userId,
                                       std::chrono::milliseconds now) const {
    const auto entry = rooms_.find(roomId);
    return entry == rooms_.end() ? nlohmann::json() : entry->second.room->RoomUserTurn(userId, now);
}

void RoomShard::AfterStep(std::map<std::int32_t, Entry>::iterator entry) {
    const MatchRoom& room = *entry->second.room;
    std::vector<std::string>& playing = entry->second.playing;
    if (room.Finished()) {
        // No departures are reported for a finished room. The erase destroys both room and
        // playing, so neither may be touched afterwards.
        rooms_.erase(entry);
        return;
    }
    // With a, b and c playing and b gone, the list becomes a, c, b: b is reported, then cut off.
    // std::remove_if would not do, as it leaves the tail's strings unspecified.
    const auto gone = std::stable_partition(
        playing.begin(), playing.end(), [&](const std::string& userId) { return room.IsPlaying(userId); });
    for (auto it = gone; it != playing.end(); ++it) links_.departed(*it, room.RoomId());
    playing.erase(gone, playing.end());
}

}  // namespace Zorvik::Server
