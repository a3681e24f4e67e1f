#pragma once

#include <memory>

#include "core/LoginData.h"

namespace Zorvik::Common {

// The signed-in user's login, shared by the whole client and kept across scene switches. Nothing here
// is persisted: what must survive a restart goes to the secured preferences. Main thread only.
class PlayerData {
public:
    PlayerData() = default;
    PlayerData(const PlayerData&) = delete;
    PlayerData& operator=(const PlayerData&) = delete;

    // The one shared record, created on first use and never replaced.
    static PlayerData& Instance();

    // Null while signed out.
    std::shared_ptr<Networking::Data::LoginData> loginData;

private:
    static inline std::unique_ptr<PlayerData> playerData;
};

}  // namespace Zorvik::Common
