#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <shared_mutex>
#include <string>
#include <vector>

#include "ServerCore.h"

namespace Zorvik::Server {

namespace PushEvent {
inline constexpr int Logout = 1;
inline constexpr int TournamentCancel = 10;
inline constexpr int TournamentDataUpdate = 13;
inline constexpr int PlayerBanned = 14;
inline constexpr int ServerMaintenance = 16;
inline constexpr int WalletBalanceUpdated = 18;
inline constexpr int UpdateAvailable = 20;
}  // namespace PushEvent

namespace CloseCode {
inline constexpr std::uint16_t Normal = 1000;
inline constexpr std::uint16_t PolicyViolation = 1008;
}  // namespace CloseCode

// "eventType" is written first and followed by a comma: the client finds the number by scanning the text.
std::string FramePush(int eventType, const nlohmann::json& data);

struct Connection {
    ConnectionId id = 0;
    std::string userId;
    std::string token;
};

// The open sockets and who they belong to. Only the core's thread changes it or reads connections; the pushes
// may be sent from any thread (the rooms push from their own loops).
class PushHub {
public:
    explicit PushHub(int maxPerUser) : maxPerUser_(maxPerUser) {}

    void SetOut(ISocketOut* out);

    // Past the user's limit, the user's oldest socket is closed to make room.
    ConnectionId Add(const std::string& userId, const std::string& token);
    void Remove(ConnectionId id);
    // On the core's thread only.
    const Connection* Find(ConnectionId id) const;
    // From any thread.
    std::optional<Connection> Lookup(ConnectionId id) const;
    // The user's newest socket; on the core's thread only.
    std::optional<ConnectionId> NewestOf(const std::string& userId) const;

    std::vector<ConnectionId> ConnectionsOf(const std::string& token) const;

    void ToConnection(ConnectionId id, int eventType, const nlohmann::json& data);
    void ToUser(const std::string& userId, int eventType, const nlohmann::json& data);
    // Framed once for all of them.
    void ToUsers(const std::vector<std::string>& userIds, int eventType, const nlohmann::json& data);
    void ToAll(int eventType, const nlohmann::json& data);
    void CloseToken(const std::string& token, std::uint16_t code, const std::string& reason);

private:
    void RemoveLocked(ConnectionId id);

    // Held shared while sending, exclusively while the maps change.
    mutable std::shared_mutex mutex_;
    ISocketOut* out_ = nullptr;
    int maxPerUser_;
    ConnectionId nextId_ = 1;
    std::map<ConnectionId, Connection> connections_;
    std::map<std::string, std::set<ConnectionId>> byUser_;
};

}  // namespace Zorvik::Server
