/*
 * Fills the answers about the user and the active room from JSON, through from_json overloads that
 * nlohmann finds by argument-dependent lookup.
 */
#include "net/UserDataEventData.h"

#include <nlohmann/json.hpp>

#include "core/JsonFields.h"

namespace Zorvik::Networking {

void from_json(const nlohmann::json& json, RoomActive& room) {
    using Core::ReadField;
    ReadField(json, "room_id", room.room_id);
    ReadField(json, "game_start_remaining_time", room.game_start_remaining_time);
    ReadField(json, "gameplay_remaining_time", room.gameplay_remaining_time);
}

void from_json(const nlohmann::json& json, UserDataEventData& data) {
    Core::ReadField(json, "user_details", data.user_details);
    Core::ReadField(json, "room_active", data.room_active);
}

void from_json(const nlohmann::json& json, RoomActiveEventData& data) {
    // The cast selects the RoomActive overload; passing data as it is would call this same
    // function without end.
    from_json(json, static_cast<RoomActive&>(data));
}

void from_json(const nlohmann::json&, EmptyEventData&) {}

}  // namespace Zorvik::Networking
