#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "net/ResponseMessage.h"

namespace Zorvik::Networking {

// The answer of the start-up configuration check "config/get".
struct ForceUpdateEventData : ResponseMessage {
    // The newest required version, "major.minor.patch".
    std::string android_build_version;
    std::string ios_build_version;
    std::string server_maintenance_status;
    // Seconds since 1970-01-01 UTC; 0 when no maintenance is planned.
    std::int64_t server_maintenance_start_time = 0;
    // The server's clock, same unit.
    std::int64_t current_time = 0;
};

void from_json(const nlohmann::json& json, ForceUpdateEventData& data);

}  // namespace Zorvik::Networking
