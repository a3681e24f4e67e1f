#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

namespace Zorvik::Server {

enum class LoginType { None = 0, Google = 1, Apple = 2, PhoneNumber = 3, Guest = 4, Facebook = 5, Email = 6 };

struct GameRecord {
    std::int64_t gameId = 0;
    int rank = 0;
    double amountWon = 0;

    bool operator==(const GameRecord&) const = default;
};

struct UserProfile {
    std::string firstName, lastName, dob, address, city, pincode, state, country, email, unverifiedPhone;
    int gender = 0;
    bool isHidden = false;
    bool canDisplayFullName = false;

    bool operator==(const UserProfile&) const = default;
};

struct User {
    std::string id;
    std::string name;
    LoginType loginType = LoginType::Guest;
    // The device a guest account is bound to; other accounts record the device of their last login.
    std::string deviceId;
    std::string phone;
    std::string googleId;
    std::string googleEmail;
    std::string pushToken;
    std::string language = "en";
    std::string referralCode;
    std::string passwordHash;
    int enableNotification = 1;
    int hasUsernameChanged = 0;
    int matchesPlayed = 0;
    int wins = 0;
    int kills = 0;
    bool banned = false;
    UserProfile profile;
    std::vector<GameRecord> history;

    bool operator==(const User&) const = default;
};

// Copies of the accounts that may have changed, for the state file's writer.
struct UserChanges {
    std::int64_t nextId = 0;
    std::vector<User> users;
};

class UserStore {
public:
    User& Create(LoginType type, const std::string& deviceId);
    User* Find(const std::string& id);
    const User* Find(const std::string& id) const;
    User* FindGuest(const std::string& deviceId);
    User* FindByPhone(const std::string& phone);
    User* FindByGoogle(const std::string& googleId);
    User* FindByName(const std::string& name);

    // Turns a guest into a phone or Google account, keeping its wallet and history.
    void Link(User& user, LoginType type, const std::string& identity);

    // Every account handed out for change (by a non-const lookup, Create or Link) or restored since the last
    // call; the writer finds out which of them did change.
    UserChanges TakeChanges();
    // Only a server with a state file takes the changes; without one they are not kept.
    void TrackChanges() { tracking_ = true; }
    // Replaces the store's contents; a file this server could not have written (a value out of range, an id
    // given twice or not below next_id) throws and changes nothing.
    void Restore(const nlohmann::json& saved);

private:
    std::map<std::string, std::unique_ptr<User>> users_;
    std::map<std::string, std::string> guestByDevice_;
    std::map<std::string, std::string> byPhone_;
    std::map<std::string, std::string> byGoogle_;
    std::int64_t nextId_ = 1001;
    std::set<std::string> changed_;
    bool tracking_ = false;

    User* Lookup(const std::map<std::string, std::string>& index, const std::string& key);
    void MarkChanged(const std::string& id);
};

// The form an account takes in the state file.
nlohmann::json SavedUser(const User& user);

// The user record of the user data answer and of the profile answers.
nlohmann::json UserDetailsJson(const User& user, double amountAdded, double cashBonus, double winnings);

}  // namespace Zorvik::Server
