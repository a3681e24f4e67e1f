/*
 * Fills a ReferAndEarnData from a JSON object, with one ReadField call per member under a JSON
 * name spelled like that member.
 */
#include "core/ReferAndEarnData.h"

#include "core/JsonFields.h"

namespace Zorvik::Core {

void from_json(const nlohmann::json& json, ReferAndEarnData& data) {
    ReadField(json, "invited_user_count", data.invited_user_count);
    ReadField(json, "referral_amount", data.referral_amount);
    ReadField(json, "referral_code", data.referral_code);
    ReadField(json, "referral_percentage", data.referral_percentage);
    ReadField(json, "referred_friends", data.referred_friends);
}

}  // namespace Zorvik::Core
