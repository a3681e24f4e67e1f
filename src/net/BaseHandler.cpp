/*
 * Prepares REST and socket parameters for handlers and passes socket traffic to the static events
 * of WSSocketManager. A request is built by emptying the dictionary, filling it and then sending
 * it.
 */
#include "net/BaseHandler.h"

#include <nlohmann/json.hpp>

namespace Zorvik::Networking {

RequestParameters& BaseHandler::RestParams() {
    // One dictionary serves all these handlers, so a request must be filled and sent before
    // another handler starts its own.
    static RequestParameters params;
    return params;
}

SocketParameters& BaseHandler::SocketParams() {
    static SocketParameters params = SocketParameters::object();
    return params;
}

void BaseHandler::CreateRestAPIParams(const std::string& apiName) {
    RestParams().Clear();
    RestParams().Set(RequestParameters::MethodName, apiName);
}

// Drops keys left from an earlier event, which would otherwise be emitted again.
void BaseHandler::CreateSocketParams() { SocketParams() = SocketParameters::object(); }

void BaseHandler::SendSocketRequest(const std::string& eventName) {
    WSSocketManager::Emit.Invoke(eventName, SocketParams());
}

void BaseHandler::AddEvent(const std::string& eventName, const SocketCallback& callback) {
    WSSocketManager::AddEvent.Invoke(eventName, callback);
}

void BaseHandler::RemoveEvent(const std::string& eventName, const SocketCallback& callback) {
    WSSocketManager::RemoveEvent.Invoke(eventName, callback);
}

}  // namespace Zorvik::Networking
