#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "account/HomeLink.h"
#include "account/SignInForm.h"
#include "core/PlayerSettings.h"
#include "core/Session.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "net/SocketEventReceiver.h"
#include "net/UserDataEventData.h"

namespace Zorvik::Account {

// The "Logout" push: the server ended this device's session.
struct LogoutGameEventData {
    std::string event_name;
    std::string user_id;
};

void from_json(const nlohmann::json& json, LogoutGameEventData& data);

class LoginManager;

// Hears the "Logout" push until the scene unloads.
class LogoutEventHandler : public Networking::SocketEventReceiver<LogoutGameEventData> {
public:
    explicit LogoutEventHandler(LoginManager& manager);
};

// The sign-outs that do not come from the logout panel: the device-token logout and the server's logout
// push. Both end with every secured preference gone but the device id and the seen tutorials, and the
// main menu loaded again at its login page.
class LoginManager : public Engine::Component {
public:
    // The lobby; null while the main menu has none.
    Engine::Ref<HomeLink> home;
    LoginManager(Core::PlayerSettings& settings, SignInForm& signIn, Core::Session& session)
        : settings_(settings), signIn_(signIn), session_(session) {}

    // Clears the device's push token on the server, then the session; a guest has no token to clear.
    void LogOut();
    void OnLogoutEventReceived(const LogoutGameEventData& data);
    void OnDeviceTokenDeleted(const Networking::EmptyEventData& data);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Core::PlayerSettings& settings_;
    SignInForm& signIn_;
    Core::Session& session_;
    std::unique_ptr<LogoutEventHandler> logoutEvents_;
};

}  // namespace Zorvik::Account
