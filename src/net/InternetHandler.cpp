/*
 * Binds five socket events to four listener calls; a first connection and a reconnection both
 * arrive as OnInternetConnected. The constructor builds the bindings and registers them, and the
 * scene unload hook or the destructor removes them, whichever comes first.
 */
#include "net/InternetHandler.h"

#include <utility>

namespace Zorvik::Networking {

namespace {

using Listener = IInternetConnectionCallbacks;

// The callback keeps a reference to the listener and drops the event's arguments, so it must not
// run once the listener is gone.
SocketCallback Forward(Listener& listener, void (Listener::*operation)()) {
    return MakeSocketCallback([&listener, operation](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                                     const std::string*) { (listener.*operation)(); });
}

}  // namespace

InternetHandler::InternetHandler(Engine::Ref<RestApiManager> rest, Engine::Ref<WSSocketManager> socket,
                                 IInternetConnectionCallbacks& callbacks)
    : BaseHandler(std::move(rest), std::move(socket)),
      bindings_{{SocketEvents::Connection, Forward(callbacks, &Listener::OnInternetConnected)},
                {SocketEvents::Reconnection, Forward(callbacks, &Listener::OnInternetConnected)},
                {SocketEvents::Error, Forward(callbacks, &Listener::OnError)},
                {SocketEvents::SocketClosed, Forward(callbacks, &Listener::OnClose)},
                {SocketEvents::Disconnection, Forward(callbacks, &Listener::OnInternetDisconnected)}},
      unloadHook_([this] { UnRegisterSocketEventCallback(); }) {
    InternetHandler::RegisterSocketEventCallback();
}

InternetHandler::~InternetHandler() { InternetHandler::UnRegisterSocketEventCallback(); }

void InternetHandler::RegisterSocketEventCallback() {
    if (registered_) return;
    registered_ = true;
    for (const Binding& binding : bindings_) AddEvent(binding.eventName, binding.callback);
}

void InternetHandler::UnRegisterSocketEventCallback() {
    // The flag makes a second removal harmless: after a scene unload the destructor still calls
    // this and finds nothing to do.
    if (!registered_) return;
    registered_ = false;
    // Removal passes the stored callback objects that were added, which is why bindings_ keeps
    // them.
    for (const Binding& binding : bindings_) RemoveEvent(binding.eventName, binding.callback);
}

}  // namespace Zorvik::Networking
