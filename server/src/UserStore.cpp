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

namespace {

nlohmann::json ProfileJson(const UserProfile& p) {
    return {{"first_name", p.firstName},
            {"last_name", p.lastName},
            {"dob", p.dob},
            {"address", p.address},
            {"city", p.city},
            {"pincode", p.pincode},
            {"state", p.state},
            {"country", p.country},
            {"email", p.email},
            {"unverified_phone", p.unverifiedPhone},
            {"gender", p.gender},
            {"is_hidden", p.isHidden},
            {"display_full_name", p.canDisplayFullName}};
}

UserProfile ReadProfile(const nlohmann::json& j) {
    UserProfile p;
    j.at("first_name").get_to(p.firstName);
    j.at("last_name").get_to(p.lastName);
    j.at("dob").get_to(p.dob);
    j.at("address").get_to(p.address);
    j.at("city").get_to(p.city);
    j.at("pincode").get_to(p.pincode);
    j.at("state").get_to(p.state);
    j.at("country").get_to(p.country);
    j.at("email").get_to(p.email);
    j.at("unverified_phone").get_to(p.unverifiedPhone);
    j.at("gender").get_to(p.gender);
    j.at("is_hidden").get_to(p.isHidden);
    j.at("display_full_name").get_to(p.canDisplayFullName);
    return p;
}

nlohmann::json UserJson(const User& u) {
    nlohmann::json history = nlohmann::json::array();
    for (const GameRecord& game : u.history)
        history.push_back({{"game_id", game.gameId}, {"rank", game.rank}, {"amount_won", game.amountWon}});
    return {{"id", u.id},
            {"name", u.name},
            {"login_type", static_cast<int>(u.loginType)},
            {"device_id", u.deviceId},
            {"phone", u.phone},
            {"google_id", u.googleId},
            {"google_email", u.googleEmail},
            {"push_token", u.pushToken},
            {"language", u.language},
            {"referral_code", u.referralCode},
            {"password_hash", u.passwordHash},
            {"enable_notification", u.enableNotification},
            {"has_username_changed", u.hasUsernameChanged},
            {"matches_played", u.matchesPlayed},
            {"wins", u.wins},
            {"kills", u.kills},
            {"banned", u.banned},
            {"profile", ProfileJson(u.profile)},
            {"history", history}};
}

std::unique_ptr<User> ReadUser(const nlohmann::json& j) {
    auto u = std::make_unique<User>();
    j.at("id").get_to(u->id);
    j.at("name").get_to(u->name);
    u->loginType = static_cast<LoginType>(j.at("login_type").get<int>());
    j.at("device_id").get_to(u->deviceId);
    j.at("phone").get_to(u->phone);
    j.at("google_id").get_to(u->googleId);
    j.at("google_email").get_to(u->googleEmail);
    j.at("push_token").get_to(u->pushToken);
    j.at("language").get_to(u->language);
    j.at("referral_code").get_to(u->referralCode);
    j.at("password_hash").get_to(u->passwordHash);
    j.at("enable_notification").get_to(u->enableNotification);
    j.at("has_username_changed").get_to(u->hasUsernameChanged);
    j.at("matches_played").get_to(u->matchesPlayed);
    j.at("wins").get_to(u->wins);
    j.at("kills").get_to(u->kills);
    j.at("banned").get_to(u->banned);
    u->profile = ReadProfile(j.at("profile"));
    for (const auto& game : j.at("history"))
        u->history.push_back({game.at("game_id").get<std::int64_t>(), game.at("rank").get<int>(),
                              game.at("amount_won").get<double>()});
    return u;
}

}  // namespace

nlohmann::json UserStore::Saved() const {
    nlohmann::json users = nlohmann::json::array();
    for (const auto& [id, user] : users_) users.push_back(UserJson(*user));
    return {{"next_id", nextId_}, {"users", users}};
}

void UserStore::Restore(const nlohmann::json& saved) {
    users_.clear();
    guestByDevice_.clear();
    byPhone_.clear();
    byGoogle_.clear();
    saved.at("next_id").get_to(nextId_);
    for (const auto& entry : saved.at("users")) {
        std::unique_ptr<User> user = ReadUser(entry);
        if (user->loginType == LoginType::Guest) guestByDevice_[user->deviceId] = user->id;
        if (!user->phone.empty()) byPhone_[user->phone] = user->id;
        if (!user->googleId.empty()) byGoogle_[user->googleId] = user->id;
        users_.emplace(user->id, std::move(user));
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
