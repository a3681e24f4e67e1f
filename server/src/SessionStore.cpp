#include "SessionStore.h"

#include "Crypto.h"
#include "SavedValue.h"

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

nlohmann::json SessionStore::Saved() const {
    nlohmann::json saved = nlohmann::json::array();
    for (const auto& [token, session] : sessions_)
        saved.push_back({{"token", token}, {"user_id", session.userId}, {"device_id", session.deviceId}});
    return saved;
}

void SessionStore::Restore(const nlohmann::json& saved, const UserStore& users) {
    std::map<std::string, Session> restored;
    for (const auto& entry : saved) {
        Session session{SavedText(entry, "token"), SavedText(entry, "user_id"),
                        SavedText(entry, "device_id")};
        if (session.token.empty()) throw DamagedState("a session has no token");
        if (!users.Find(session.userId))
            throw DamagedState("a session belongs to the unknown account \"" + session.userId + "\"");
        const std::string token = session.token;
        if (!restored.emplace(token, std::move(session)).second) throw DamagedState("a token is given twice");
    }
    sessions_ = std::move(restored);
}

}  // namespace Zorvik::Server
