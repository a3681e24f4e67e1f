#pragma once

namespace Zorvik::Networking {

// Told what the connection checks conclude; the screens decide what the player sees.
class ConnectionListener {
public:
    virtual ~ConnectionListener() = default;
    // Whether the connection is slow enough to tell the player.
    virtual void OnSlowConnection(bool slow) = 0;
    // Whether the connection is lost: true until a check is answered again.
    virtual void OnConnectionLost(bool lost) = 0;
};

}  // namespace Zorvik::Networking
