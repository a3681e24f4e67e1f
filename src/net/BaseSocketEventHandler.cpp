/*
 * Keeps the request dictionary shared by the socket handlers and passes emits and event
 * registrations on to the WebSocket manager's static events. A dispatcher resets or fills the
 * dictionary first and then sends it.
 */
#include "net/BaseSocketEventHandler.h"

#include <nlohmann/json.hpp>

namespace Zorvik::Networking {

SocketParameters& BaseSocketEventHandler::SocketParams() {
    static SocketParameters params = SocketParameters::object();
    return params;
}

void BaseSocketEventHandler::CreateSocketParams() { SocketParams() = SocketParameters::object(); }

void BaseSocketEventHandler::SendSocketRequest(const std::string& eventName) {
    WSSocketManager::Emit.Invoke(eventName, SocketParams());
}

void BaseSocketEventHandler::AddEvent(const std::string& eventName, const SocketCallback& callback) {
    WSSocketManager::AddEvent.Invoke(eventName, callback);
}

void BaseSocketEventHandler::RemoveEvent(const std::string& eventName, const SocketCallback& callback) {
    WSSocketManager::RemoveEvent.Invoke(eventName, callback);
}

void FillSocketRequest(SocketParameters& params, const std::string& action, const std::string& token) {
    // Starting from a new object drops a "body" left by the previous request, which would
    // otherwise go out with this one.
    params = SocketParameters::object();
    params["method"] = "POST";
    params["action"] = action;
    params["headers"] = SocketParameters{{"access_token", token}};
}

}  // namespace Zorvik::Networking
