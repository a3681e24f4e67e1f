#pragma once

namespace Zorvik::Networking {

// What the main menu hears of the socket's connection.
class IInternetConnectionCallbacks {
public:
    virtual ~IInternetConnectionCallbacks() = default;

    virtual void OnInternetConnected() = 0;
    virtual void OnInternetDisconnected() = 0;
    virtual void OnError() = 0;
    virtual void OnClose() = 0;
};

}  // namespace Zorvik::Networking
