#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>

namespace Zorvik::Core {

// What every login request answers with, read from the answer's "data" object.
struct LoginData {
    LoginData() = default;
    LoginData(std::string userId, std::string accessToken)
        : user_id(std::move(userId)), access_token(std::move(accessToken)) {}

    std::string user_id;
    std::string user_name;
    // Authorises every later request and the socket; never logged.
    std::string access_token;
    // The account was created by this login.
    bool is_new_user = false;
};

// The answer of the one-time-code check: a login like any other.
struct VerifyOtpData : LoginData {
    using LoginData::LoginData;
};

void from_json(const nlohmann::json& json, LoginData& data);

}  // namespace Zorvik::Core
