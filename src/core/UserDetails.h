#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace Zorvik::Core {

// The user record: "user_details" of the user data and of profile answers. Money in rupees.
struct UserDetails {
    std::string user_id;
    std::string user_name;
    // Empty when the user has none.
    std::string profile_picture;
    std::string phone;
    std::string language;
    double amount_added = 0;
    double cash_bonus = 0;
    double total_winnings = 0;
    int total_match_played = 0;
    int game_win_count = 0;
    int kill_count = 0;
    std::string referral_code;
    // Carried for the server; the client does not interpret it.
    int has_username_changed = 0;
    int enable_notification = 0;
    std::string region;
    // 1 when real-money play is prohibited in the region.
    int is_state_blocked = 0;
};

void from_json(const nlohmann::json& json, UserDetails& details);

}  // namespace Zorvik::Core
