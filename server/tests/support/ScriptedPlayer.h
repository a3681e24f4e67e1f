#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "Harness.h"

namespace Zorvik::Server::Testing {

// Plays like the client: rolls when the server names it as the player to move, and offers each token in turn
// after a roll that can move (the server takes the first legal one). Works on the pushes one connection got.
class ScriptedPlayer {
public:
    ScriptedPlayer(CoreHarness& core, std::string token, ConnectionId socket);

    // Handles the pushes that arrived since the last call; true once the match is complete.
    bool React();
    // Steps the clock until the match completes; the MatchComplete record, or none after `maxSteps`.
    std::optional<nlohmann::json> PlayToEnd(int maxSteps = 20000);

    const std::string& UserId() const { return userId_; }
    const std::vector<int>& MyDice() const { return myDice_; }
    // When set, every roll request asks for this value.
    std::optional<int> askedDice;

private:
    void Send(const char* action, nlohmann::json body);

    CoreHarness& core_;
    std::string token_;
    ConnectionId socket_;
    std::string userId_;
    std::size_t seen_ = 0;
    std::string turn_;
    std::vector<int> myDice_;
    std::optional<nlohmann::json> complete_;
};

}  // namespace Zorvik::Server::Testing
