/*
 * Fills a UserDetails from the server's JSON, one ReadField call per member, with each key spelled
 * like its member; a field added to the struct gets no value from the server until it has a line
 * here too.
 */
#include "core/UserDetails.h"

#include "core/JsonFields.h"

namespace Zorvik::Core {

// nlohmann::json finds this conversion by argument-dependent lookup, so it has to stay in the
// namespace of UserDetails.
void from_json(const nlohmann::json& json, UserDetails& details) {
    ReadField(json, "user_id", details.user_id);
    ReadField(json, "user_name", details.user_name);
    ReadField(json, "profile_picture", details.profile_picture);
    ReadField(json, "phone", details.phone);
    ReadField(json, "language", details.language);
    ReadField(json, "amount_added", details.amount_added);
    ReadField(json, "cash_bonus", details.cash_bonus);
    ReadField(json, "total_winnings", details.total_winnings);
    ReadField(json, "total_match_played", details.total_match_played);
    ReadField(json, "game_win_count", details.game_win_count);
    ReadField(json, "kill_count", details.kill_count);
    ReadField(json, "referral_code", details.referral_code);
    ReadField(json, "has_username_changed", details.has_username_changed);
    ReadField(json, "enable_notification", details.enable_notification);
    ReadField(json, "region", details.region);
    ReadField(json, "is_state_blocked", details.is_state_blocked);
}

}  // namespace Zorvik::Core
