#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "UserStore.h"

namespace Zorvik::Server {

struct Session {
    std::string token;
    std::string userId;
    std::string deviceId;

    bool operator==(const Session&) const = default;
};

// Access tokens are random and opaque; a token names its user, so no request is trusted to name one.
class SessionStore {
public:
    const Session& Issue(const std::string& userId, const std::string& deviceId);
    const Session* Find(const std::string& token) const;
    bool Revoke(const std::string& token);
    std::vector<Session> SessionsOf(const std::string& userId) const;

    // The tokens issued, revoked or restored since the last call: each one's session, none when revoked.
    std::map<std::string, std::optional<Session>> TakeChanges();
    // Only a server with a state file takes the changes; without one they are not kept.
    void TrackChanges() { tracking_ = true; }
    // Every token once, each of an account in `users`; otherwise throws and changes nothing.
    void Restore(const nlohmann::json& saved, const UserStore& users);

private:
    std::map<std::string, Session> sessions_;
    std::map<std::string, std::optional<Session>> changed_;
    bool tracking_ = false;
};

// The form a session takes in the state file.
nlohmann::json SavedSession(const Session& session);

}  // namespace Zorvik::Server
