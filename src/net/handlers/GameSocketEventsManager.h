#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "net/WSSocketManager.h"

namespace Zorvik::Networking {

// The lobby pushes, for one interested component: each creates its own instance and so hears every
// push while it lives, and each instance tells only its own listeners, so a push has one effect per
// listener however many instances live. Listeners receive the push's "data" record (an empty object
// when it is absent).
// The destructor unregisters everything, so an instance owned by a component of a scene is gone with it.
class GameSocketEventsManager {
public:
    using Listener = Engine::Event<const nlohmann::json&>;

    GameSocketEventsManager();
    ~GameSocketEventsManager();
    GameSocketEventsManager(const GameSocketEventsManager&) = delete;
    GameSocketEventsManager& operator=(const GameSocketEventsManager&) = delete;

    Listener PlayerBanned;
    Listener TournamentDataUpdate;
    Listener OrderCompletedGame;
    Listener TournamentCancelled;
    Listener AccountValidated;

    // (maintenance has begun, server_maintenance_start_time)
    Engine::Event<bool, std::int64_t> OnServerMaintenance;
    Listener OnUploadImageDeleted;
    Listener OnWalletBalanceUpdated;
    Engine::Event<> OnUpdateAvailable;

private:
    using Effect = void (*)(GameSocketEventsManager& self, const nlohmann::json& data);
    void Register(SocketResponseGameEventType type, Effect effect);

    struct Registration {
        std::string name;
        SocketCallback callback;
    };
    std::vector<Registration> registrations_;
};

}  // namespace Zorvik::Networking
