#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Zorvik::Server {

struct ServerOptions {
    std::uint16_t port = 8080;
    std::optional<std::uint64_t> seed;
    int turnTimeSeconds = 15;
    int matchTimeSeconds = 480;
    double botDelaySeconds = 1.0;
    std::optional<double> fillWithBotsSeconds;
    // Empty means: draw a random token at start and print it.
    std::string adminToken;
    bool allowDebugDice = false;
    // Overrides every tournament's registration window; handy for quick local matches and end-to-end runs.
    std::optional<int> registrationSeconds;
    std::string googleClientId = "ludo-local-client";
    std::string googleSigningKey = "ludo-local-google-signing-key";
    // Where accounts, sign-ins and balances outlive a restart; empty: they live in memory only.
    std::string stateFile;
    // A user's next socket beyond this closes the user's oldest.
    int maxSocketsPerUser = 4;
    // A socket from which nothing arrives for this long is closed; it is pinged after half of it.
    std::chrono::milliseconds socketIdleTime = std::chrono::minutes(5);
};

struct OptionsParse {
    std::optional<ServerOptions> options;
    std::string error;
    bool helpRequested = false;
};

OptionsParse ParseServerOptions(const std::vector<std::string>& args);
std::string ServerUsage();

}  // namespace Zorvik::Server
