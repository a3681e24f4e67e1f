#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/LoginData.h"
#include "core/UserDetails.h"

// Records and objects of the feature layers that the session holds; defined by those layers.
namespace Zorvik::Networking::Handlers {
class LoginHandler;
}

namespace Zorvik::Common {

// The signed-in user and the running visit, shared by the whole client and kept across scene
// switches. Nothing here is persisted: what must survive a restart goes to the secured preferences.
// Fields are written directly by the features that own them. Main thread only.
class PlayerData {
public:
    PlayerData() = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    // The one shared record, created on first use and never replaced.
    static PlayerData& Instance();

    // Login and identity.
    // Null while signed out.
    std::shared_ptr<Networking::Data::LoginData> loginData;
    bool isLoggedIn = false;
    std::shared_ptr<Networking::Handlers::LoginHandler> currentLoginHandler;

    // Main-menu progress.
    bool hasCheckedForceUpdate = false;
    bool isSocketConnected = false;
    // The main menu is being loaded again after the session ended; the new scene hides the busy overlay.
    bool isSceneReload = false;
    Networking::Data::UserDetails playerDetail;

private:
    static inline std::unique_ptr<PlayerData> playerData;
};

}  // namespace Zorvik::Common
