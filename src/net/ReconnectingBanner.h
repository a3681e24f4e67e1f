#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "net/WSSocketManager.h"

namespace Zorvik::Networking {

// Tells the player, over the lobby and the match alike, that the socket is down after having been up
// and is being brought back; a tap on it tries at once. Lives on "Init" beside the socket manager.
class ReconnectingBanner : public Engine::Component {
public:
    Engine::Ref<WSSocketManager> socket;
    // Shown while reconnecting; its button asks for the try.
    Engine::Ref<Engine::GameObject> banner;

protected:
    void Update() override;
};

}  // namespace Zorvik::Networking
