#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <set>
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

// The open sockets and who they belong to.
class PushHub {
public:
    explicit PushHub(int maxPerUser) : maxPerUser_(maxPerUser) {}

    void SetOut(ISocketOut* out) { out_ = out; }

    // Past the user's limit, the user's oldest socket is closed to make room.
    ConnectionId Add(const std::string& userId, const std::string& token);
    void Remove(ConnectionId id);
    const Connection* Find(ConnectionId id) const;

    std::vector<ConnectionId> ConnectionsOf(const std::string& token) const;

    void ToConnection(ConnectionId id, int eventType, const nlohmann::json& data);
    void ToUser(const std::string& userId, int eventType, const nlohmann::json& data);
    void ToAll(int eventType, const nlohmann::json& data);
    void CloseToken(const std::string& token, std::uint16_t code, const std::string& reason);

private:
    ISocketOut* out_ = nullptr;
    int maxPerUser_;
    ConnectionId nextId_ = 1;
    std::map<ConnectionId, Connection> connections_;
    std::map<std::string, std::set<ConnectionId>> byUser_;
};

}  // namespace Zorvik::Server
