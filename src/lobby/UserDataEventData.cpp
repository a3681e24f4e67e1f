/*
 * Fills the lobby's user-data structs from JSON through from_json overloads that nlohmann::json
 * finds by argument type, leaving a nested block untouched when its key is missing or is not an
 * object.
 */
#include "lobby/UserDataEventData.h"

#include <nlohmann/json.hpp>

#include "core/JsonFields.h"

namespace Zorvik::Networking::Data {

void from_json(const nlohmann::json& json, RoomActive& room) {
    using Common::ReadField;
    ReadField(json, "room_id", room.room_id);
    ReadField(json, "game_start_remaining_time", room.game_start_remaining_time);
    ReadField(json, "gameplay_remaining_time", room.gameplay_remaining_time);
}

void from_json(const nlohmann::json& json, UserDataEventData& data) {
    if (!json.is_object()) return;
    if (const auto it = json.find("user_details"); it != json.end() && it->is_object())
        it->get_to(data.user_details);
    if (const auto it = json.find("room_active"); it != json.end() && it->is_object())
        it->get_to(data.room_active);
}

void from_json(const nlohmann::json& json, RoomActiveEventData& data) {
    // The cast picks the RoomActive overload; without it the call would resolve to this same
    // function and recurse without end.
    from_json(json, static_cast<RoomActive&>(data));
}

void from_json(const nlohmann::json&, EmptyEventData&) {}

}  // namespace Zorvik::Networking::Data
