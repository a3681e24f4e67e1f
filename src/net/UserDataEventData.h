#pragma once

#include <nlohmann/json_fwd.hpp>

#include "core/UserDetails.h"
#include "net/ResponseMessage.h"

namespace Zorvik::Networking {

// A match the user still sits in; room_id 0 when there is none.
struct RoomActive {
    int room_id = 0;
    int game_start_remaining_time = 0;
    int gameplay_remaining_time = 0;
};

// The answer of "user/master/data" (the payout and store parts are read by their own screens).
struct UserDataEventData : ResponseMessage {
    Core::UserDetails user_details;
    RoomActive room_active;
};

// The answer of "room/active".
struct RoomActiveEventData : ResponseMessage, RoomActive {};

// The answer of a request whose "data" carries nothing the client reads.
struct EmptyEventData : ResponseMessage {};

void from_json(const nlohmann::json& json, RoomActive& room);
void from_json(const nlohmann::json& json, UserDataEventData& data);
void from_json(const nlohmann::json& json, RoomActiveEventData& data);
void from_json(const nlohmann::json& json, EmptyEventData& data);

}  // namespace Zorvik::Networking
