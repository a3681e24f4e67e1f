#pragma once

#include <string>
#include <utility>

#include "engine/Object.h"
#include "net/RequestParameters.h"
#include "net/RestApiManager.h"
#include "net/WSSocketManager.h"

namespace Zorvik::Networking {

// A handler that may both call REST and use the socket, with dictionaries of its own kind shared by
// all such handlers. The connection bridge derives from it.
class BaseHandler {
public:
    virtual ~BaseHandler() = default;
    BaseHandler(const BaseHandler&) = delete;
    BaseHandler& operator=(const BaseHandler&) = delete;

    static RequestParameters& RestParams();
    static SocketParameters& SocketParams();

    // Empties the REST dictionary and sets "methodName".
    virtual void CreateRestAPIParams(const std::string& apiName);
    // Empties the socket dictionary.
    virtual void CreateSocketParams();
    virtual void SendGetRequest() {}
    virtual void SendPostRequest() {}
    // Emits the socket dictionary under `eventName`; nothing while no socket manager is alive.
    virtual void SendSocketRequest(const std::string& eventName);
    virtual void RegisterSocketEventCallback() {}
    virtual void UnRegisterSocketEventCallback() {}

    static void AddEvent(const std::string& eventName, const SocketCallback& callback);
    static void RemoveEvent(const std::string& eventName, const SocketCallback& callback);

protected:
    BaseHandler(Engine::Ref<RestApiManager> rest, Engine::Ref<WSSocketManager> socket)
        : restManager_(std::move(rest)), socketManager_(std::move(socket)) {}

    Engine::Ref<RestApiManager> restManager_;
    Engine::Ref<WSSocketManager> socketManager_;
};

}  // namespace Zorvik::Networking
