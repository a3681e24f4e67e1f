#pragma once

#include <memory>

#include "account/HomeLink.h"
#include "account/LoginHandler.h"
#include "account/SignInForm.h"
#include "core/Enums.h"
#include "core/Session.h"
#include "lobby/MainMenuHandlers.h"
#include "net/ForceUpdateEventHandler.h"

namespace Zorvik::MainMenu {

// The requests of the main-menu screens: each operation forwards to one handler with the caller's
// callbacks. The handlers of the other lobby screens join here as those screens arrive.
class MainMenuRestApiManager {
public:
    using UserDataCallback = Networking::Handlers::UserDataEventHandler::Callback;
    using ForceUpdateCallback = Networking::Handlers::ForceUpdateEventHandler::Callback;
    using RejoinCallback = Networking::Handlers::RequestRejoinEventHandler::Callback;
    using HomeScreenCallback = Networking::Handlers::UserHomeScreenHandler::Callback;
    using EmptyCallback = Networking::Handlers::LogoutHandler::Callback;
    using LoginCallback = Networking::Handlers::LoginHandler::LoginCallback;

    // The login handlers it makes report completed logins to home.
    MainMenuRestApiManager(Engine::Ref<Account::HomeLink> home, Account::SignInForm& form,
                           Common::Session& session);
    MainMenuRestApiManager(const MainMenuRestApiManager&) = delete;
    MainMenuRestApiManager& operator=(const MainMenuRestApiManager&) = delete;

    void GetUserData(UserDataCallback onSuccess, UserDataCallback onFail);
    void RequestForceUpdate(ForceUpdateCallback onSuccess, ForceUpdateCallback onFail);
    void RequestForRejoinInCase(RejoinCallback onSuccess, RejoinCallback onFail);
    void RequestHomeScreen(HomeScreenCallback onSuccess, HomeScreenCallback onFail);
    void RequestUserLogout(EmptyCallback onSuccess, EmptyCallback onFail);
    void RequestClearDeviceToken(EmptyCallback onSuccess, EmptyCallback onFail);
    // A new handler of the method, kept as the current one so popups can resend it; a method without
    // a handler sends nothing.
    void RequestLoginEvent(LoginCallback onSuccess, LoginCallback onFail, Constants::LoginType loginType);
    void RequestSilentLoginEvent(LoginCallback onSuccess, LoginCallback onFail,
                                 Constants::LoginType loginType);
    void RequestOtpVerifyEvent(LoginCallback onSuccess, LoginCallback onFail);

private:
    std::shared_ptr<Networking::Handlers::LoginHandler> KeepHandler(
        std::shared_ptr<Networking::Handlers::LoginHandler> handler);

    Engine::Ref<Account::HomeLink> home_;
    Account::SignInForm& form_;
    Common::Session& session_;
    Networking::Handlers::UserDataEventHandler userDataEventHandler_;
    Networking::Handlers::ForceUpdateEventHandler forceUpdateEventHandler_;
    Networking::Handlers::RequestRejoinEventHandler requestRejoinEventHandler_;
    Networking::Handlers::UserHomeScreenHandler userHomeScreenHandler_;
    Networking::Handlers::LogoutHandler logoutHandler_;
    Networking::Handlers::UserClearDeviceTokenHandler clearDeviceTokenHandler_;
};

}  // namespace Zorvik::MainMenu
