/*
 * Turns lobby pushes from the socket manager into typed events for the listeners of one instance.
 * The constructor registers one callback per push type; each callback extracts the "data" record
 * and hands it to a small effect that invokes the matching event. Registration happens only there,
 * so WSSocketManager must have bound its entry points before an instance is created.
 */
#include "net/handlers/GameSocketEventsManager.h"

#include <utility>

#include "core/JsonFields.h"

namespace Zorvik::Networking {

namespace {

using Type = SocketResponseGameEventType;

// The "data" record of a push; the manager has already checked that the text is a push.
nlohmann::json DataOf(const std::string* message) {
    // Each missing or wrongly typed level gives an empty object, so effects can read fields
    // without checking for null first.
    if (!message) return nlohmann::json::object();
    nlohmann::json push = Core::ParseOutside(*message);
    if (!push.is_object()) return nlohmann::json::object();
    const auto socketData = push.find("socketData");
    if (socketData == push.end() || !socketData->is_object()) return nlohmann::json::object();
    const auto data = socketData->find("data");
    if (data == socketData->end() || !data->is_object()) return nlohmann::json::object();
    // Moves the record out of the local document, which is discarded anyway, and so avoids a deep
    // copy.
    return std::move(*data);
}

std::int64_t IntegerOf(const nlohmann::json& data, const char* key) {
    // Starts at 0, so a field that ReadField leaves alone reads as 0.
    std::int64_t value = 0;
    Core::ReadField(data, key, value);
    return value;
}

}  // namespace

GameSocketEventsManager::GameSocketEventsManager() {
    Register(Type::PlayerBanned, [](GameSocketEventsManager& self, const nlohmann::json&) {
        // The ban carries no record the listeners use: the call is the signal.
        self.PlayerBanned.Invoke(nlohmann::json::object());
    });
    Register(Type::TournamentDataUpdate, [](GameSocketEventsManager& self, const nlohmann::json& data) {
        self.TournamentDataUpdate.Invoke(data);
    });
    Register(Type::OrderCompleted, [](GameSocketEventsManager& self, const nlohmann::json& data) {
        self.OrderCompletedGame.Invoke(data);
    });
    Register(Type::TournamentCancel, [](GameSocketEventsManager& self, const nlohmann::json& data) {
        self.TournamentCancelled.Invoke(data);
    });
    Register(Type::AccountValidated, [](GameSocketEventsManager& self, const nlohmann::json& data) {
        self.AccountValidated.Invoke(data);
    });
    Register(Type::ServerMaintenance, [](GameSocketEventsManager& self, const nlohmann::json& data) {
        const std::int64_t start = IntegerOf(data, "server_maintenance_start_time");
        // With a start of 1000, a current time of 900 sends (false, 1000) and 1000 sends (true,
        // 1000): the start moment itself counts as begun.
        self.OnServerMaintenance.Invoke(IntegerOf(data, "current_time") >= start, start);
    });
    Register(Type::UploadImageDeleted, [](GameSocketEventsManager& self, const nlohmann::json& data) {
        self.OnUploadImageDeleted.Invoke(data);
    });
    Register(Type::WalletBalanceUpdated, [](GameSocketEventsManager& self, const nlohmann::json& data) {
        self.OnWalletBalanceUpdated.Invoke(data);
    });
    Register(Type::UpdateAvailable,
             [](GameSocketEventsManager& self, const nlohmann::json&) { self.OnUpdateAvailable.Invoke(); });
}

GameSocketEventsManager::~GameSocketEventsManager() {
    for (const Registration& registration : registrations_) {
        // Removal goes by pointer, hence the stored callbacks. Each captures this, so one left
        // registered would run on a destroyed object.
        WSSocketManager::RemoveEvent.Invoke(registration.name, registration.callback);
    }
}

void GameSocketEventsManager::Register(SocketResponseGameEventType type, Effect effect) {
    Registration registration{
        EventTypeName(type),
        MakeSocketCallback([this, effect](Platform::WebSocket*, const std::vector<nlohmann::json>*,
                                          const std::string* message) { effect(*this, DataOf(message)); })};
    WSSocketManager::AddEvent.Invoke(registration.name, registration.callback);
    registrations_.push_back(std::move(registration));
}

}  // namespace Zorvik::Networking
