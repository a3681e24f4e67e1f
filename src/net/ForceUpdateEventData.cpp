/*
 * Fills the start-up check's record from JSON, one ReadField call for each member. The quoted keys
 * are the wire names, so renaming a member must leave them as they are.
 */
#include "net/ForceUpdateEventData.h"

#include "core/JsonFields.h"

namespace Zorvik::Networking {

void from_json(const nlohmann::json& json, ForceUpdateEventData& data) {
    using Core::ReadField;
    ReadField(json, "android_build_version", data.android_build_version);
    ReadField(json, "ios_build_version", data.ios_build_version);
    ReadField(json, "server_maintenance_status", data.server_maintenance_status);
    ReadField(json, "server_maintenance_start_time", data.server_maintenance_start_time);
    ReadField(json, "current_time", data.current_time);
}

}  // namespace Zorvik::Networking
