#include "UserStore.h"

namespace Zorvik::Server {

User& UserStore::Create(LoginType type, const std::string& deviceId) {
    auto user = std::make_unique<User>();
    user->id = std::to_string(nextId_++);
    user->loginType = type;
    user->deviceId = deviceId;
    user->name = "Player" + user->id;
    user->referralCode = "LUDO" + user->id;
    User& stored = *user;
    if (type == LoginType::Guest) guestByDevice_[deviceId] = stored.id;
    users_.emplace(stored.id, std::move(user));
    return stored;
}

User* UserStore::Find(const std::string& id) {
    const auto it = users_.find(id);
    return it == users_.end() ? nullptr : it->second.get();
}

const User* UserStore::Find(const std::string& id) const {
    const auto it = users_.find(id);
    return it == users_.end() ? nullptr : it->second.get();
}

User* UserStore::Lookup(const std::map<std::string, std::string>& index, const std::string& key) {
    const auto it = index.find(key);
    return it == index.end() ? nullptr : Find(it->second);
}

User* UserStore::FindGuest(const std::string& deviceId) { return Lookup(guestByDevice_, deviceId); }
User* UserStore::FindByPhone(const std::string& phone) { return Lookup(byPhone_, phone); }
User* UserStore::FindByGoogle(const std::string& googleId) { return Lookup(byGoogle_, googleId); }
User* UserStore::FindByName(const std::string& name) {
    for (auto& [id, user] : users_) {
        if (user->name == name) return user.get();
    }
    return nullptr;
}

void UserStore::Link(User& user, LoginType type, const std::string& identity) {
    if (user.loginType == LoginType::Guest) guestByDevice_.erase(user.deviceId);
    user.loginType = type;
    if (type == LoginType::PhoneNumber) {
        user.phone = identity;
        byPhone_[identity] = user.id;
    } else if (type == LoginType::Google) {
        user.googleId = identity;
        byGoogle_[identity] = user.id;
    }
}

nlohmann::json UserDetailsJson(const User& user, double amountAdded, double cashBonus, double winnings) {
    return {{"user_id", user.id},
            {"user_name", user.name},
            {"profile_picture", ""},
            {"phone", user.phone},
            {"language", user.language},
            {"amount_added", amountAdded},
            {"cash_bonus", cashBonus},
            {"total_winnings", winnings},
            {"total_match_played", user.matchesPlayed},
            {"game_win_count", user.wins},
            {"kill_count", user.kills},
            {"referral_code", user.referralCode},
            {"has_username_changed", user.hasUsernameChanged},
            {"enable_notification", user.enableNotification},
            {"region", ""},
            {"is_state_blocked", 0}};
}

}  // namespace Zorvik::Server
