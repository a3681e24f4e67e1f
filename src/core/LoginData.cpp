#include "core/LoginData.h"

#include "core/JsonFields.h"

namespace Zorvik::Networking::Data {

void from_json(const nlohmann::json& json, LoginData& data) {
    using Common::ReadField;
    // Without a usable account and token the login cannot go on.
    Common::ReadStrictField(json, "user_id", data.user_id);
    ReadField(json, "user_name", data.user_name);
    Common::ReadStrictField(json, "access_token", data.access_token);
    ReadField(json, "is_new_user", data.is_new_user);
}

}  // namespace Zorvik::Networking::Data
