#include "SessionStore.h"

#include "Crypto.h"

namespace Zorvik::Server {

const Session& SessionStore::Issue(const std::string& userId, const std::string& deviceId) {
    std::string token = RandomHex(32);
    return sessions_.emplace(token, Session{token, userId, deviceId}).first->second;
}

const Session* SessionStore::Find(const std::string& token) const {
    if (token.empty()) return nullptr;
    const auto it = sessions_.find(token);
    return it == sessions_.end() ? nullptr : &it->second;
}

bool SessionStore::Revoke(const std::string& token) { return sessions_.erase(token) > 0; }

std::vector<Session> SessionStore::SessionsOf(const std::string& userId) const {
    std::vector<Session> found;
    for (const auto& [token, session] : sessions_) {
        if (session.userId == userId) found.push_back(session);
    }
    return found;
}

}  // namespace Zorvik::Server
