#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "net/WSSocketManager.h"

namespace Zorvik::Networking::Handlers {

// The lobby pushes, for one interested component: each creates its own instance and so hears every
// push while it lives. Listeners receive the push's "data" record (an empty object when it is absent).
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

    // Effects the main menu binds; raised once per live instance, so they must be repeatable.
    // (maintenance has begun, server_maintenance_start_time)
    static inline Engine::Event<bool, std::int64_t> OnServerMaintenance;
    static inline Engine::Event<const nlohmann::json&> OnUploadImageDeleted;
    static inline Engine::Event<const nlohmann::json&> OnWalletBalanceUpdated;
    static inline Engine::Event<> OnUpdateAvailable;

private:
    using Effect = void (*)(GameSocketEventsManager& self, const nlohmann::json& data);
    void Register(SocketResponseGameEventType type, Effect effect);

    struct Registration {
        std::string name;
        SocketCallback callback;
    };
    std::vector<Registration> registrations_;
};

}  // namespace Zorvik::Networking::Handlers
