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

namespace Zorvik::Networking::Data {

// The "Logout" push: the server ended this device's session.
struct LogoutGameEventData {
    std::string event_name;
    std::string user_id;
};

void from_json(const nlohmann::json& json, LogoutGameEventData& data);

}  // namespace Zorvik::Networking::Data

namespace Zorvik::Networking {

class LoginManager;

// Hears the "Logout" push until the scene unloads.
class LogoutEventHandler : public Handlers::SocketEventReceiver<Data::LogoutGameEventData> {
public:
    explicit LogoutEventHandler(LoginManager& manager);
};

// The sign-outs that do not come from the logout panel: the device-token logout and the server's logout
// push. Both end with every secured preference gone but the device id and the seen tutorials, and the
// main menu loaded again at its login page.
class LoginManager : public Engine::Component {
public:
    // The lobby; null while the main menu has none.
    Engine::Ref<Account::HomeLink> home;
    LoginManager(Common::PlayerSettings& settings, Account::SignInForm& signIn, Common::Session& session)
        : settings_(settings), signIn_(signIn), session_(session) {}

    static LoginManager* Instance() { return instance_.Get(); }

    // Clears the device's push token on the server, then the session; a guest has no token to clear.
    void LogOut();
    void OnLogoutEventReceived(const Data::LogoutGameEventData& data);
    void OnDeviceTokenDeleted(const Data::EmptyEventData& data);

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Common::PlayerSettings& settings_;
    Account::SignInForm& signIn_;
    Common::Session& session_;
    std::unique_ptr<LogoutEventHandler> logoutEvents_;
    static inline Engine::Ref<LoginManager> instance_;
};

}  // namespace Zorvik::Networking
