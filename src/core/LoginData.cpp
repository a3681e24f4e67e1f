#include "core/LoginData.h"

#include "core/JsonFields.h"

namespace Zorvik::Core {

void from_json(const nlohmann::json& json, LoginData& data) {
    // Without a usable account and token the login cannot go on.
    ReadStrictField(json, "user_id", data.user_id);
    ReadField(json, "user_name", data.user_name);
    ReadStrictField(json, "access_token", data.access_token);
    ReadField(json, "is_new_user", data.is_new_user);
}

}  // namespace Zorvik::Core
