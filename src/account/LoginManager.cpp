/*
 * Ends the session on this device, whether the player asks for it or the server pushes it. Both
 * ways meet in OnDeviceTokenDeleted, which clears the session; a logout with an account first has
 * the lobby clear the push token and goes on only when that succeeds. The busy overlay goes up
 * first, and a logout that cannot go on takes it down again.
 */
#include "account/LoginManager.h"

#include <nlohmann/json.hpp>

#include "account/LoginSession.h"
#include "core/Enums.h"
#include "core/JsonFields.h"
#include "core/PlayerPrefsConstants.h"
#include "core/SecuredPlayerPrefs.h"
#include "engine/Log.h"

namespace Zorvik::Account {

// The id sits two objects deep and may be text or a whole number: {"socketData": {"data":
// {"user_id": 42}}} gives "42". A missing or mistyped level leaves user_id as it was.
void from_json(const nlohmann::json& json, LogoutGameEventData& data) {
    if (!json.is_object()) return;
    Core::ReadField(json, "event_name", data.event_name);
    const auto socketData = json.find("socketData");
    if (socketData == json.end() || !socketData->is_object()) return;
    const auto inner = socketData->find("data");
    if (inner == socketData->end() || !inner->is_object()) return;
    if (const auto id = inner->find("user_id"); id != inner->end()) {
        if (id->is_string())
            data.user_id = id->get<std::string>();
        else if (id->is_number_integer())
            data.user_id = std::to_string(id->get<std::int64_t>());
    }
}

using Core::PlayerPrefsConstants;

LogoutEventHandler::LogoutEventHandler(LoginManager& manager)
    : SocketEventReceiver(Networking::SocketResponseGameEventType::Logout,
                          [self = Engine::Ref<LoginManager>(&manager)](const LogoutGameEventData& data) {
                              if (self) self->OnLogoutEventReceived(data);
                          }) {}

void LoginManager::Awake() { logoutEvents_ = std::make_unique<LogoutEventHandler>(*this); }

void LoginManager::Start() {
    // The flag lives in the form, outside this component, and is used up here, so one reload hides
    // the overlay once.
    if (!signIn_.isSceneReload) return;
    signIn_.isSceneReload = false;
    LoginSession::HideOverlay(signIn_.overlays);
}

void LoginManager::OnDestroy() { logoutEvents_.reset(); }

void LoginManager::LogOut() {
    LoginSession::ShowOverlay(signIn_.overlays);
    const auto type = LoginSession::StoredInt(PlayerPrefsConstants::LOGININ_TYPE);
    if (!type) {
        LoginSession::HideOverlay(signIn_.overlays);
        return;
    }
    if (*type == static_cast<int>(Core::LoginType::Guest)) {
        OnDeviceTokenDeleted({});
        return;
    }
    HomeLink* lobby = home.Get();
    // Without a lobby the token request cannot be sent, so the session stays as it is.
    if (!lobby) {
        LoginSession::HideOverlay(signIn_.overlays);
        return;
    }
    const Engine::Ref<LoginManager> self(this);
    lobby->RequestClearDeviceToken(
        [self](const Networking::EmptyEventData& data) {
            if (self) self->OnDeviceTokenDeleted(data);
        },
        [overlays = signIn_.overlays](const Networking::EmptyEventData& data) {
            // This callback holds the overlays, not the manager, so the overlay comes down even if
            // the manager is gone. The session is kept.
            Engine::Log::Warning("Device token not cleared: ", data.infoMessage);
            LoginSession::HideOverlay(overlays);
        });
}

void LoginManager::OnLogoutEventReceived(const LogoutGameEventData&) {
    Engine::Log::Info("Logout pushed by the server");
    LoginSession::ShowOverlay(signIn_.overlays);
    OnDeviceTokenDeleted({});
}

void LoginManager::OnDeviceTokenDeleted(const Networking::EmptyEventData&) {
    LoginSession::ClearAfterSessionEnded(settings_, signIn_, session_);
}

}  // namespace Zorvik::Account
