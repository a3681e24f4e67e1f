/*
 * Keeps the register of open sockets and sends event texts to them. One map holds the connections
 * by id and the other holds each user's set of ids; both change together under the exclusive lock,
 * so a push under the shared lock sees them in step. A push builds its JSON text before locking,
 * picks its sockets from the maps and hands the same shared text to the ISocketOut for each of
 * them. Without an ISocketOut the register still works, but pushes and closes send nothing.
 */
#include "PushHub.h"

#include <mutex>

#include "Envelope.h"

namespace Zorvik::Server {

namespace {

// A number without a case, such as 8 or 12, still goes out, under the name "Unknown".
const char* EventName(int eventType) {
    switch (eventType) {
        case 1:
            return "Logout";
        case 2:
            return "GameStart";
        case 3:
            return "DiceThrowResponse";
        case 4:
            return "TurnUpdate";
        case 5:
            return "MatchComplete";
        case 6:
            return "UserRoomLeft";
        case 7:
            return "InvalidRoom";
        case 9:
            return "RoomStateResponse";
        case 10:
            return "TournamentCancel";
        case 11:
            return "OrderCompleted";
        case 13:
            return "TournamentDataUpdate";
        case 14:
            return "PlayerBanned";
        case 15:
            return "AccountValidated";
        case 16:
            return "ServerMaintenance";
        case 17:
            return "UploadImageDeleted";
        case 18:
            return "WalletBalanceUpdated";
        case 19:
            return "RoomChat";
        case 20:
            return "UpdateAvailable";
        default:
            return "Unknown";
    }
}

}  // namespace

// Joined by hand because a default nlohmann::json object sorts its keys, which would put "data"
// ahead of "eventType". FramePush(13, d) gives
// {"event_name":"TournamentDataUpdate","socketData":{"eventType":13,"data":d}}, with d as DumpJson
// writes it.
std::string FramePush(int eventType, const nlohmann::json& data) {
    // The room state names its tag "event_data"; the others "event_name".
    const char* tag = eventType == 9 ? "event_data" : "event_name";
    return std::string("{\"") + tag + "\":\"" + EventName(eventType) +
           "\",\"socketData\":{\"eventType\":" + std::to_string(eventType) + ",\"data\":" + DumpJson(data) +
           "}}";
}

// The hub does not own the pointer. Sends hold the lock shared, so once SetOut(nullptr) has
// returned, no push is still using the old one.
void PushHub::SetOut(ISocketOut* out) {
    std::unique_lock lock(mutex_);
    out_ = out;
}

// With a limit of 4 and a user on sockets 3, 5, 6 and 9, a new socket 12 closes 3 and leaves 5, 6,
// 9 and 12. Other users' sockets do not count.
ConnectionId PushHub::Add(const std::string& userId, const std::string& token) {
    std::unique_lock lock(mutex_);
    const ConnectionId id = nextId_++;
    // Ids only grow, so a user's first is the oldest. Removing may drop the user's set, so it is looked up
    // anew.
    for (auto user = byUser_.find(userId);
         user != byUser_.end() && static_cast<int>(user->second.size()) >= maxPerUser_;
         user = byUser_.find(userId)) {
        const ConnectionId oldest = *user->second.begin();
        RemoveLocked(oldest);
        // The socket has already left the maps here, so no later push can pick it.
        if (out_) out_->Close(oldest, CloseCode::PolicyViolation, "too many sockets");
    }
    connections_[id] = Connection{id, userId, token};
    byUser_[userId].insert(id);
    return id;
}

void PushHub::Remove(ConnectionId id) {
    std::unique_lock lock(mutex_);
    RemoveLocked(id);
}

// The caller holds the exclusive lock. An unknown id is ignored, so a socket dropped by Add or
// CloseToken may be removed again later. A user's empty set is erased with its last socket: Add
// and NewestOf read the first or last id without checking for an empty set.
void PushHub::RemoveLocked(ConnectionId id) {
    const auto it = connections_.find(id);
    if (it == connections_.end()) return;
    auto user = byUser_.find(it->second.userId);
    user->second.erase(id);
    if (user->second.empty()) byUser_.erase(user);
    // Erased last, because the lookup in byUser_ reads the user id out of this entry.
    connections_.erase(it);
}

// The core's thread is the only writer, so its own reads need no lock.
const Connection* PushHub::Find(ConnectionId id) const {
    const auto it = connections_.find(id);
    return it == connections_.end() ? nullptr : &it->second;
}

// Returns a copy, since a pointer into the map could dangle as soon as the lock is released.
std::optional<Connection> PushHub::Lookup(ConnectionId id) const {
    std::shared_lock lock(mutex_);
    const auto it = connections_.find(id);
    if (it == connections_.end()) return std::nullopt;
    return it->second;
}

std::optional<ConnectionId> PushHub::NewestOf(const std::string& userId) const {
    const auto user = byUser_.find(userId);
    if (user == byUser_.end()) return std::nullopt;
    return *user->second.rbegin();
}

// Walks all connections, as there is no index by token. It takes no lock, so it belongs on the
// core's thread like Find.
std::vector<ConnectionId> PushHub::ConnectionsOf(const std::string& token) const {
    std::vector<ConnectionId> ids;
    for (const auto& [id, connection] : connections_) {
        if (connection.token == token) ids.push_back(id);
    }
    return ids;
}

void PushHub::ToConnection(ConnectionId id, int eventType, const nlohmann::json& data) {
    const auto text = std::make_shared<const std::string>(FramePush(eventType, data));
    std::shared_lock lock(mutex_);
    // An id that has already been removed is skipped silently.
    if (out_ && connections_.contains(id)) out_->Send(id, text);
}

void PushHub::ToUser(const std::string& userId, int eventType, const nlohmann::json& data) {
    ToUsers({userId}, eventType, data);
}

// A user id listed twice gets the push twice on each socket; a user without sockets is passed
// over.
void PushHub::ToUsers(const std::vector<std::string>& userIds, int eventType, const nlohmann::json& data) {
    if (userIds.empty()) return;
    const auto text = std::make_shared<const std::string>(FramePush(eventType, data));
    std::shared_lock lock(mutex_);
    if (!out_) return;
    for (const std::string& userId : userIds) {
        const auto user = byUser_.find(userId);
        if (user == byUser_.end()) continue;
        for (const ConnectionId id : user->second) out_->Send(id, text);
    }
}

void PushHub::ToAll(int eventType, const nlohmann::json& data) {
    const auto text = std::make_shared<const std::string>(FramePush(eventType, data));
    std::shared_lock lock(mutex_);
    if (!out_) return;
    for (const auto& [id, connection] : connections_) out_->Send(id, text);
}

void PushHub::CloseToken(const std::string& token, std::uint16_t code, const std::string& reason) {
    // The ids are collected first because RemoveLocked erases from the map that ConnectionsOf
    // walks.
    const std::vector<ConnectionId> closing = ConnectionsOf(token);
    std::unique_lock lock(mutex_);
    // Forget them now: a revoked token must not receive another push while its close is under way.
    for (const ConnectionId id : closing) {
        RemoveLocked(id);
        if (out_) out_->Close(id, code, reason);
    }
}

}  // namespace Zorvik::Server
