#pragma once

#include <memory>

#include "account/HomeLink.h"
#include "account/LoginHandler.h"
#include "account/SignInForm.h"
#include "core/Enums.h"
#include "core/Session.h"
#include "lobby/MainMenuHandlers.h"
#include "net/ForceUpdateEventHandler.h"
#include "net/RestApiManager.h"

namespace Zorvik::Lobby {

// The requests of the main-menu screens: each operation forwards to one handler with the caller's
// callbacks. The handlers of the other lobby screens join here as those screens arrive.
class MainMenuRestApiManager {
public:
    using UserDataCallback = UserDataEventHandler::Callback;
    using ForceUpdateCallback = Networking::ForceUpdateEventHandler::Callback;
    using RejoinCallback = RequestRejoinEventHandler::Callback;
    using HomeScreenCallback = UserHomeScreenHandler::Callback;
    using EmptyCallback = LogoutHandler::Callback;
    using LoginCallback = Account::LoginHandler::LoginCallback;

    // The login handlers it makes report completed logins to home; every request goes through rest.
    MainMenuRestApiManager(Engine::Ref<Account::HomeLink> home, Account::SignInForm& form,
                           Core::Session& session, Engine::Ref<Networking::RestApiManager> rest);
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
    void RequestLoginEvent(LoginCallback onSuccess, LoginCallback onFail, Core::LoginType loginType);
    void RequestOtpVerifyEvent(LoginCallback onSuccess, LoginCallback onFail);

private:
    std::shared_ptr<Account::LoginHandler> KeepHandler(std::shared_ptr<Account::LoginHandler> handler);

    Engine::Ref<Account::HomeLink> home_;
    Account::SignInForm& form_;
    Core::Session& session_;
    Engine::Ref<Networking::RestApiManager> rest_;
    UserDataEventHandler userDataEventHandler_;
    Networking::ForceUpdateEventHandler forceUpdateEventHandler_;
    RequestRejoinEventHandler requestRejoinEventHandler_;
    UserHomeScreenHandler userHomeScreenHandler_;
    LogoutHandler logoutHandler_;
    UserClearDeviceTokenHandler clearDeviceTokenHandler_;
};

}  // namespace Zorvik::Lobby
