/*
 * Declares the referral record and the function that fills it from JSON.
 */
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

namespace Zorvik::Core {

// The user's referral summary.
struct ReferAndEarnData {
    int invited_user_count = 0;
    std::uint64_t referral_amount = 0;
    std::string referral_code;
    int referral_percentage = 0;
    std::vector<std::string> referred_friends;
};

// Stays in the record's namespace, where nlohmann::json finds it by argument-dependent lookup.
void from_json(const nlohmann::json& json, ReferAndEarnData& data);

}  // namespace Zorvik::Core
