#pragma once

#include <string>

#include "net/WSSocketManager.h"

namespace Zorvik::Networking {

// Base of the socket dispatchers and receivers. The request dictionary is shared by all of them, so
// a dispatcher fills and sends it in one step. Everything goes through the WebSocket manager's
// static entry points, which do nothing while no manager is alive.
class BaseSocketEventHandler {
public:
    virtual ~BaseSocketEventHandler() = default;
    BaseSocketEventHandler(const BaseSocketEventHandler&) = delete;
    BaseSocketEventHandler& operator=(const BaseSocketEventHandler&) = delete;

    static SocketParameters& SocketParams();

    // Empties the shared dictionary.
    virtual void CreateSocketParams();
    // Emits the shared dictionary under `eventName` (used for the log line and the queue only).
    virtual void SendSocketRequest(const std::string& eventName);
    virtual void RegisterSocketEventCallback() {}
    virtual void UnRegisterSocketEventCallback() {}

    static void AddEvent(const std::string& eventName, const SocketCallback& callback);
    static void RemoveEvent(const std::string& eventName, const SocketCallback& callback);

protected:
    BaseSocketEventHandler() = default;
};

// A dispatcher's request: {"method":"POST","action":path,"headers":{"access_token":token}} into
// the shared dictionary; the caller adds "body" where the request has one.
void FillSocketRequest(SocketParameters& params, const std::string& action, const std::string& token);

}  // namespace Zorvik::Networking
