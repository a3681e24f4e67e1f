/*
 * Holds the sessions by token and, beside them, a journal of the tokens that changed. Issue and
 * Revoke update the map first and, while tracking is on, the journal, which TakeChanges hands over
 * and empties. Restore replaces both at once from saved JSON.
 */
#include "SessionStore.h"

#include <utility>

#include "Crypto.h"
#include "SavedValue.h"

namespace Zorvik::Server {

const Session& SessionStore::Issue(const std::string& userId, const std::string& deviceId) {
    std::string token = RandomHex(32);
    const Session& session = sessions_.emplace(token, Session{token, userId, deviceId}).first->second;
    // A token issued and revoked between two hand-overs keeps one entry, the revocation, as the
    // later write replaces the earlier.
    if (tracking_) changed_[token] = session;
    return session;
}

// The pointer goes into the map and dies with the token's entry, so it must not be used after
// Revoke or Restore.
const Session* SessionStore::Find(const std::string& token) const {
    if (token.empty()) return nullptr;
    const auto it = sessions_.find(token);
    return it == sessions_.end() ? nullptr : &it->second;
}

bool SessionStore::Revoke(const std::string& token) {
    if (sessions_.erase(token) == 0) return false;
    if (tracking_) changed_[token] = std::nullopt;
    return true;
}

std::vector<Session> SessionStore::SessionsOf(const std::string& userId) const {
    std::vector<Session> found;
    for (const auto& [token, session] : sessions_) {
        if (session.userId == userId) found.push_back(session);
    }
    return found;
}

std::map<std::string, std::optional<Session>> SessionStore::TakeChanges() {
    return std::exchange(changed_, {});
}

nlohmann::json SavedSession(const Session& session) {
    return {{"token", session.token}, {"user_id", session.userId}, {"device_id", session.deviceId}};
}

void SessionStore::Restore(const nlohmann::json& saved, const UserStore& users) {
    std::map<std::string, Session> restored;
    for (const auto& entry : saved) {
        Session session{SavedText(entry, "token"), SavedText(entry, "user_id"),
                        SavedText(entry, "device_id")};
        if (session.token.empty()) throw DamagedState("a session has no token");
        if (!users.Find(session.userId))
            throw DamagedState("a session belongs to the unknown account \"" + session.userId + "\"");
        // Copied because the session is moved away in the same call that needs its token as key.
        const std::string token = session.token;
        if (!restored.emplace(token, std::move(session)).second) throw DamagedState("a token is given twice");
    }
    changed_.clear();
    // Journaled even with tracking off: the state file's writer starts with an empty mirror and
    // learns of restored sessions only this way.
    for (const auto& [token, session] : restored) changed_[token] = session;
    sessions_ = std::move(restored);
}

}  // namespace Zorvik::Server
