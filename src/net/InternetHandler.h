#pragma once

#include <string>
#include <vector>

#include "net/BaseHandler.h"
#include "net/IInternetConnectionCallbacks.h"
#include "net/SceneUnloadHook.h"
#include "net/WSSocketManager.h"

namespace Zorvik::Networking {

// Turns the socket's connection events into calls of the listener. Registered from construction
// until the next scene unload (or its destruction, if sooner).
class InternetHandler : public BaseHandler {
public:
    // The listener must outlive the handler; the main-menu controller holds both.
    InternetHandler(Engine::Ref<RestApiManager> rest, Engine::Ref<WSSocketManager> socket,
                    IInternetConnectionCallbacks& callbacks);
    ~InternetHandler() override;

    void RegisterSocketEventCallback() override;
    void UnRegisterSocketEventCallback() override;
    bool IsRegistered() const { return registered_; }

private:
    struct Binding {
        const char* eventName;
        SocketCallback callback;
    };

    std::vector<Binding> bindings_;
    bool registered_ = false;
    SceneUnloadHook unloadHook_;
};

}  // namespace Zorvik::Networking
