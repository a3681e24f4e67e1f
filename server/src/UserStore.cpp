/*
 * Keeps the accounts by id, with indexes that lead from a guest's device, a phone number or a
 * Google id to that id. Create and Link maintain the indexes, and the lookups go through the
 * non-const Find, which marks the account as changed because its caller may write to it.
 * TakeChanges hands copies of the marked accounts to the state file. Restore builds a whole store
 * from saved JSON and swaps it in only when every entry has passed.
 */
#include "UserStore.h"

#include "SavedValue.h"

namespace Zorvik::Server {

// With nextId_ at 7 the account gets the id "7", the name "Player7" and the code "LUDO7". Only a
// guest is indexed here; a phone or Google account can be found by its identity only after Link.
User& UserStore::Create(LoginType type, const std::string& deviceId) {
    auto user = std::make_unique<User>();
    user->id = std::to_string(nextId_++);
    user->loginType = type;
    user->deviceId = deviceId;
    user->name = "Player" + user->id;
    user->referralCode = "LUDO" + user->id;
    // Refers to the account itself, which stays where it is on the heap when its unique_ptr moves
    // into the map.
    User& stored = *user;
    if (type == LoginType::Guest) guestByDevice_[deviceId] = stored.id;
    MarkChanged(stored.id);
    users_.emplace(stored.id, std::move(user));
    return stored;
}

User* UserStore::Find(const std::string& id) {
    const auto it = users_.find(id);
    if (it == users_.end()) return nullptr;
    // Marked in advance, since later writes through the pointer go unseen. TakeChanges clears the
    // mark, so a pointer kept beyond it has to be fetched again before writing.
    MarkChanged(id);
    return it->second.get();
}

// Hands out read-only access and therefore marks nothing; prefer it where the account is only
// read.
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
// Names have no index, so this walks through the accounts. The match is returned through Find to
// get its mark.
User* UserStore::FindByName(const std::string& name) {
    for (auto& [id, user] : users_) {
        if (user->name == name) return Find(id);
    }
    return nullptr;
}

void UserStore::Link(User& user, LoginType type, const std::string& identity) {
    MarkChanged(user.id);
    // Must run while loginType still holds the old value. Once the device key is gone, FindGuest
    // no longer leads to this account, and the device can get a new guest.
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

// The keys must match those in ReadProfile, or a saved file could not be read back.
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
    p.firstName = SavedText(j, "first_name");
    p.lastName = SavedText(j, "last_name");
    p.dob = SavedText(j, "dob");
    p.address = SavedText(j, "address");
    p.city = SavedText(j, "city");
    p.pincode = SavedText(j, "pincode");
    p.state = SavedText(j, "state");
    p.country = SavedText(j, "country");
    p.email = SavedText(j, "email");
    p.unverifiedPhone = SavedText(j, "unverified_phone");
    p.gender = static_cast<int>(SavedInt(j, "gender", 0, 3));
    p.isHidden = SavedFlag(j, "is_hidden");
    p.canDisplayFullName = SavedFlag(j, "display_full_name");
    return p;
}

}  // namespace

// The counterpart of ReadUser: a field added to the account has to be added to both, or it is lost
// on a restart.
nlohmann::json SavedUser(const User& u) {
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

namespace {

std::unique_ptr<User> ReadUser(const nlohmann::json& j) {
    constexpr std::int64_t kMaxCount = INT32_MAX;
    auto u = std::make_unique<User>();
    u->id = SavedText(j, "id");
    u->name = SavedText(j, "name");
    // The range check before the cast relies on None and Email being the lowest and highest values
    // of LoginType.
    u->loginType = static_cast<LoginType>(
        SavedInt(j, "login_type", static_cast<int>(LoginType::None), static_cast<int>(LoginType::Email)));
    u->deviceId = SavedText(j, "device_id");
    u->phone = SavedText(j, "phone");
    u->googleId = SavedText(j, "google_id");
    u->googleEmail = SavedText(j, "google_email");
    u->pushToken = SavedText(j, "push_token");
    u->language = SavedText(j, "language");
    u->referralCode = SavedText(j, "referral_code");
    u->passwordHash = SavedText(j, "password_hash");
    u->enableNotification = static_cast<int>(SavedInt(j, "enable_notification", 0, 2));
    u->hasUsernameChanged = static_cast<int>(SavedInt(j, "has_username_changed", 0, 1));
    u->matchesPlayed = static_cast<int>(SavedInt(j, "matches_played", 0, kMaxCount));
    // Bounded by the matches played, which therefore have to be read first: 5 wins in 3 matches
    // count as damage.
    u->wins = static_cast<int>(SavedInt(j, "wins", 0, u->matchesPlayed));
    u->kills = static_cast<int>(SavedInt(j, "kills", 0, kMaxCount));
    u->banned = SavedFlag(j, "banned");
    u->profile = ReadProfile(j.at("profile"));
    for (const auto& game : j.at("history"))
        u->history.push_back({SavedInt(game, "game_id", 0, kMaxSavedId),
                              static_cast<int>(SavedInt(game, "rank", 0, 4)),
                              SavedAmount(game, "amount_won", 0, kMaxSavedAmount)});
    return u;
}

// Each index names one account; two accounts claiming the same key would make a lookup pick either.
void Claim(std::map<std::string, std::string>& index, const std::string& key, const User& user,
           const char* what) {
    // emplace leaves an existing key with its first owner and reports false, which is how the
    // second claim shows.
    if (!index.emplace(key, user.id).second)
        throw DamagedState(std::string("two accounts have the ") + what + " \"" + key + "\"");
}

}  // namespace

void UserStore::MarkChanged(const std::string& id) {
    // Without tracking nobody empties the set, so it is not filled either.
    if (tracking_) changed_.insert(id);
}

// The accounts are copied because the writer reads them on another thread while the server goes on
// changing the originals. next_id goes along each time.
UserChanges UserStore::TakeChanges() {
    UserChanges changes{nextId_, {}};
    changes.users.reserve(changed_.size());
    // at throws for an id without an account, so code that removes accounts would have to clear
    // their marks too.
    for (const std::string& id : changed_) changes.users.push_back(*users_.at(id));
    changed_.clear();
    return changes;
}

void UserStore::Restore(const nlohmann::json& saved) {
    // Filled apart from the live store, so an exception halfway through leaves that one untouched.
    UserStore restored;
    restored.nextId_ = SavedInt(saved, "next_id", 1, kMaxSavedId);
    for (const auto& entry : saved.at("users")) {
        std::unique_ptr<User> user = ReadUser(entry);
        // Create gives out next_id: an id at or above it would be given out again.
        if (SavedIdNumber(user->id) >= restored.nextId_)
            throw DamagedState("account " + user->id + " is not below \"next_id\"");
        // An account that is no longer a guest keeps its device id, and may share it with a newer
        // guest, so it makes no claim to the device.
        if (user->loginType == LoginType::Guest)
            Claim(restored.guestByDevice_, user->deviceId, *user, "guest device");
        // An empty phone means none and may occur in many accounts, so it is not claimed. The same
        // goes for the Google id.
        if (!user->phone.empty()) Claim(restored.byPhone_, user->phone, *user, "phone");
        if (!user->googleId.empty()) Claim(restored.byGoogle_, user->googleId, *user, "Google id");
        const std::string id = user->id;
        if (!restored.users_.emplace(id, std::move(user)).second)
            throw DamagedState("two accounts have the id " + id);
        // Marked without regard to tracking, so that the first Save hands every restored account
        // to the writer, whose mirror starts empty.
        restored.changed_.insert(id);
    }
    *this = std::move(restored);
}

// The amounts are passed in, as the saved account has no balances. The password hash, device id,
// push token and Google id are left out of this reply.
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
