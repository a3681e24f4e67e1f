#pragma once

#include <string>

namespace Zorvik::Core {

// The game server's addresses as the deployment settings give them.
struct ServerSettings {
    // REST base address, ending in "/" so a method path can be appended.
    std::string apiUrl = "http://127.0.0.1:8080/api/";
    std::string socketUrl = "ws://127.0.0.1:8080/ws";
    // Carried for the deployment; no request sends them.
    std::string applicationKey;
    std::string nodeUrl;

    const std::string& GetRestBaseUrl() const { return apiUrl; }
    const std::string& GetSocketBaseUrl() const { return socketUrl; }
    const std::string& GetApplicationKey() const { return applicationKey; }
    const std::string& NodeUrl() const { return nodeUrl; }

    bool operator==(const ServerSettings&) const = default;
};

}  // namespace Zorvik::Core
